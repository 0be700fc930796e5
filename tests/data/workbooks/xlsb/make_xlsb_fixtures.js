// Writes the sales book (see ../README.md) as Excel binary workbooks with the
// npm package "xlsx" (SheetJS), a second producer of .xlsb besides our own
// writer:
//
//   cd <scratch> && npm install xlsx@0.18.5
//   NODE_PATH=<scratch>/node_modules node make_xlsb_fixtures.js <folder>
//
// sheetjs.xlsb keeps its texts in the shared string table; sheetjs-inline.xlsb
// writes them into the cells. Both write the cells after the first of a run
// in the short form that leaves the column out.
const XLSX = require("xlsx");
const path = require("path");

function cell(value, format) {
  const out = {v: value, t: typeof value === "number" ? "n" : typeof value === "boolean" ? "b" : "s"};
  if (format) out.z = format;
  return out;
}

function prices() {
  const ws = {};
  ["Item", "Price", "Share", "Sold on", "Paid"].forEach((text, column) => {
    ws[XLSX.utils.encode_cell({r: 0, c: column})] = cell(text);
  });
  ws.A2 = cell("Grüße, 日本");
  ws.B2 = cell(1234.5, "#,##0.00");
  ws.C2 = cell(0.125, "0.0%");
  ws.D2 = cell(45356, "yyyy-mm-dd");
  ws.E2 = cell(true);
  ws.A3 = cell("0049");
  ws.B3 = cell(42);
  ws.C3 = cell(3.14159, "0.00");
  ws.D3 = cell(45356.75, "yyyy-mm-dd hh:mm");
  ws.E3 = cell(false);
  ws.A4 = cell("line one\nline two");
  ws.B4 = cell(-3, "#,##0.00;(#,##0.00)");
  ws.C4 = cell(0.5 + 30 / 1440, "hh:mm");
  ws.D4 = cell(-3, "[$$-409]#,##0.00");
  ws.A5 = cell(" two  spaces ");
  ws.A7 = cell("merged");
  ws.D7 = cell("after merge");
  for (let row = 8; row <= 10; ++row) {
    for (let column = 0; column <= 2; ++column) {
      ws[XLSX.utils.encode_cell({r: row, c: column})] = cell("same");
    }
  }
  ws.F14 = cell("far");
  ws.H20 = {t: "z", z: "0.00"};
  ws["!merges"] = [XLSX.utils.decode_range("A7:C7")];
  ws["!ref"] = "A1:H20";
  return ws;
}

function salesBook() {
  const notes = {A1: cell('a, "quoted" note'), C5: cell("x"), "!ref": "A1:C5"};
  return {
    SheetNames: ["Prices", "Notes", "Empty"],
    Sheets: {Prices: prices(), Notes: notes, Empty: {}},
    Workbook: {Sheets: [{Hidden: 0}, {Hidden: 1}, {Hidden: 0}]},
  };
}

const folder = process.argv[2] || __dirname;
for (const [name, bookSST] of [["sheetjs.xlsb", true], ["sheetjs-inline.xlsb", false]]) {
  XLSX.writeFile(salesBook(), path.join(folder, name), {bookType: "xlsb", bookSST, compression: true});
}
