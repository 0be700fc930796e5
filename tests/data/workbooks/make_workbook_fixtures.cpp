// Writes the reader fixtures into the folder given as the only argument
// (tests/data/workbooks): one small workbook, "the sales book", as several
// producers write it. libxlsxwriter writes it through its own API; the Excel
// and streaming-writer packages and Excel's CSV are shaped here part by part
// the way those producers lay them out; LibreOffice, when it is installed,
// converts the libxlsxwriter file to its own xlsx, ods, xls and csv.
//
// The sales book (what every producer's file shows):
//   Prices (tab 1): headers in row 1; texts with Unicode, leading zeros, a
//     line break and blanks; numbers through "#,##0.00", "0.0%",
//     "yyyy-mm-dd", General, "0.00", "yyyy-mm-dd hh:mm", "hh:mm", a negative
//     section in parentheses and a currency; TRUE and FALSE; a merged A7:C7; a block of
//     equal texts A9:C11; a text far out at F14; a formatted blank at H20.
//   Notes (tab 2, hidden): A1 and C5.
//   Empty (tab 3): nothing.
// The Excel package adds a chart sheet between Prices and Notes.

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Parts = std::map<std::string, std::string>;

const std::string kXmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "\r\n";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string kTypes = "application/vnd.openxmlformats-officedocument.";

void writeZip(const fs::path& path, const Parts& parts) {
  fs::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  // The content types come first, as office suites write them.
  std::vector<const Parts::value_type*> ordered;
  for (const auto& part : parts) {
    if (part.first == "[Content_Types].xml")
      ordered.insert(ordered.begin(), &part);
    else
      ordered.push_back(&part);
  }
  for (const auto* part : ordered) {
    zip_source_t* source = zip_source_buffer(archive, part->second.data(), part->second.size(), 0);
    if (zip_file_add(archive, part->first.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      throw std::runtime_error("cannot add " + part->first);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRels + "/" + type + "\" Target=\"" + target +
         "\"/>";
}

std::string relationships(const std::string& list) {
  return kXmlHead + "<Relationships xmlns=\"" + kPackageRels + "\">" + list + "</Relationships>";
}

std::string contentTypes(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::string types =
      kXmlHead +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  for (const auto& [part, type] : overrides) {
    types += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
  }
  return types + "</Types>";
}

// --- libxlsxwriter ----------------------------------------------------------

lxw_format* numberFormat(lxw_workbook* book, const char* code) {
  lxw_format* format = workbook_add_format(book);
  format_set_num_format(format, code);
  return format;
}

void writePricesWithLibxlsxwriter(lxw_workbook* book, lxw_worksheet* prices) {
  const char* headers[] = {"Item", "Price", "Share", "Sold on", "Paid"};
  for (lxw_col_t column = 0; column < 5; ++column) {
    worksheet_write_string(prices, 0, column, headers[column], nullptr);
  }
  worksheet_write_string(prices, 1, 0, "Grüße, 日本", nullptr);
  worksheet_write_number(prices, 1, 1, 1234.5, numberFormat(book, "#,##0.00"));
  worksheet_write_number(prices, 1, 2, 0.125, numberFormat(book, "0.0%"));
  worksheet_write_number(prices, 1, 3, 45356, numberFormat(book, "yyyy-mm-dd"));
  worksheet_write_boolean(prices, 1, 4, 1, nullptr);
  worksheet_write_string(prices, 2, 0, "0049", nullptr);
  worksheet_write_number(prices, 2, 1, 42, nullptr);
  worksheet_write_number(prices, 2, 2, 3.14159, numberFormat(book, "0.00"));
  worksheet_write_number(prices, 2, 3, 45356.75, numberFormat(book, "yyyy-mm-dd hh:mm"));
  worksheet_write_boolean(prices, 2, 4, 0, nullptr);
  lxw_format* wrapped = workbook_add_format(book);
  format_set_text_wrap(wrapped);
  worksheet_write_string(prices, 3, 0, "line one\nline two", wrapped);
  worksheet_write_number(prices, 3, 1, -3, numberFormat(book, "#,##0.00;(#,##0.00)"));
  worksheet_write_number(prices, 3, 2, 0.5 + 30.0 / 1440, numberFormat(book, "hh:mm"));
  worksheet_write_number(prices, 3, 3, -3, numberFormat(book, "[$$-409]#,##0.00"));
  worksheet_write_string(prices, 4, 0, " two  spaces ", nullptr);
  worksheet_merge_range(prices, 6, 0, 6, 2, "merged", nullptr);
  worksheet_write_string(prices, 6, 3, "after merge", nullptr);
  for (lxw_row_t row = 8; row <= 10; ++row) {
    for (lxw_col_t column = 0; column <= 2; ++column) {
      worksheet_write_string(prices, row, column, "same", nullptr);
    }
  }
  worksheet_write_string(prices, 13, 5, "far", nullptr);
  worksheet_write_blank(prices, 19, 7, numberFormat(book, "0.00"));
}

void writeWithLibxlsxwriter(const fs::path& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* prices = workbook_add_worksheet(book, "Prices");
  lxw_worksheet* notes = workbook_add_worksheet(book, "Notes");
  workbook_add_worksheet(book, "Empty");
  writePricesWithLibxlsxwriter(book, prices);
  worksheet_write_string(notes, 0, 0, "a, \"quoted\" note", nullptr);
  worksheet_write_string(notes, 4, 2, "x", nullptr);
  worksheet_hide(notes);
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
}

// --- Excel ------------------------------------------------------------------
// Shared strings (one of them rich text with a phonetic run), a style sheet
// with custom and built-in number formats, an inline string, a t="d" cell, a
// formula with its cached value, styled blanks in the merged range, a hidden
// sheet, a chart sheet, document properties.

const char* kExcelStrings[] = {"Item",
                               "Price",
                               "Share",
                               "Sold on",
                               "Paid",
                               "RICH",
                               "0049",
                               "line one\nline two",
                               " two  spaces ",
                               "merged",
                               "same",
                               "far",
                               "a, &quot;quoted&quot; note",
                               "x"};

std::string excelSharedStrings() {
  std::string items;
  int count = 0;
  for (const char* text : kExcelStrings) {
    const std::string value = text;
    if (value == "RICH") {
      items +=
          "<si><r><t xml:space=\"preserve\">Grüße, </t></r><r><rPr><b/><sz val=\"11\"/>"
          "<rFont val=\"Calibri\"/><family val=\"2\"/><charset val=\"128\"/></rPr>"
          "<t>日本</t></r><rPh sb=\"7\" eb=\"9\"><t>ニホン</t></rPh>"
          "<phoneticPr fontId=\"1\"/></si>";
    } else if (value.front() == ' ' || value.find('\n') != std::string::npos) {
      items += "<si><t xml:space=\"preserve\">" + value + "</t></si>";
    } else {
      items += "<si><t>" + value + "</t></si>";
    }
    ++count;
  }
  // "same" stands nine times, the others once.
  return kXmlHead + "<sst xmlns=\"" + kMain + "\" count=\"" + std::to_string(count + 8) +
         "\" uniqueCount=\"" + std::to_string(count) + "\">" + items + "</sst>";
}

std::string excelStyles() {
  return kXmlHead + "<styleSheet xmlns=\"" + kMain +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "mc:Ignorable=\"x14ac\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
         "<numFmts count=\"5\"><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"yyyy\\-mm\\-dd\"/>"
         "<numFmt numFmtId=\"166\" formatCode=\"yyyy\\-mm\\-dd\\ hh:mm\"/>"
         "<numFmt numFmtId=\"167\" formatCode=\"hh:mm\"/>"
         "<numFmt numFmtId=\"168\" formatCode=\"[$$-409]#,##0.00\"/></numFmts>"
         "<fonts count=\"2\" x14ac:knownFonts=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/>"
         "<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>"
         "<font><sz val=\"6\"/><name val=\"Calibri\"/><family val=\"3\"/><charset val=\"128\"/>"
         "</font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>"
         "<cellXfs count=\"12\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyAlignment=\"1\"><alignment wrapText=\"1\"/></xf>"
         "<xf numFmtId=\"39\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"
         "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"168\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "</cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/>"
         "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
         "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
}

std::string excelWorksheet(const std::string& dimension, const std::string& view,
                           const std::string& rows, const std::string& afterData) {
  return kXmlHead + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRels +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "mc:Ignorable=\"x14ac\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
         "<dimension ref=\"" +
         dimension + "\"/><sheetViews>" + view +
         "</sheetViews><sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/>"
         "<sheetData>" +
         rows + "</sheetData>" + afterData +
         "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/></worksheet>";
}

std::string excelRow(int row, const std::string& spans, const std::string& cells,
                     const std::string& extra = "") {
  return "<row r=\"" + std::to_string(row) + "\" spans=\"" + spans + "\"" + extra +
         " x14ac:dyDescent=\"0.25\">" + cells + "</row>";
}

std::string sharedCell(const std::string& ref, int index, int style = 0) {
  return "<c r=\"" + ref + "\"" + (style ? " s=\"" + std::to_string(style) + "\"" : "") +
         " t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}

std::string excelPrices() {
  std::string rows;
  rows += excelRow(1, "1:8",
                   sharedCell("A1", 0) + sharedCell("B1", 1) + sharedCell("C1", 2) +
                       sharedCell("D1", 3) + sharedCell("E1", 4));
  rows += excelRow(2, "1:8",
                   sharedCell("A2", 5) + R"(<c r="B2" s="1"><v>1234.5</v></c>)" +
                       R"(<c r="C2" s="2"><v>0.125</v></c><c r="D2" s="3"><v>45356</v></c>)" +
                       R"(<c r="E2" t="b"><v>1</v></c>)");
  rows += excelRow(3, "1:8",
                   sharedCell("A3", 6, 4) + R"(<c r="B3"><f>6*7</f><v>42</v></c>)" +
                       R"(<c r="C3" s="5"><v>3.1415899999999999</v></c>)" +
                       R"(<c r="D3" s="6" t="d"><v>2024-03-05T18:00:00</v></c>)" +
                       R"(<c r="E3" t="b"><v>0</v></c>)");
  rows += excelRow(4, "1:8",
                   sharedCell("A4", 7, 7) + R"(<c r="B4" s="8"><v>-3</v></c>)" +
                       R"(<c r="C4" s="10"><v>0.52083333333333337</v></c>)" +
                       R"(<c r="D4" s="11"><v>-3</v></c>)",
                   " ht=\"30\" customHeight=\"1\"");
  rows += excelRow(5, "1:8", sharedCell("A5", 8));
  rows += excelRow(7, "1:8",
                   sharedCell("A7", 9, 9) + R"(<c r="B7" s="9"/><c r="C7" s="9"/>)" +
                       R"(<c r="D7" t="inlineStr"><is><t>after merge</t></is></c>)");
  for (int row = 9; row <= 11; ++row) {
    const std::string n = std::to_string(row);
    rows += excelRow(row, "1:8",
                     sharedCell("A" + n, 10) + sharedCell("B" + n, 10) + sharedCell("C" + n, 10));
  }
  rows += excelRow(14, "1:8", sharedCell("F14", 11));
  rows += excelRow(20, "1:8", R"(<c r="H20" s="5"/>)");
  return excelWorksheet(
      "A1:H20",
      R"(<sheetView tabSelected="1" workbookViewId="0"><selection activeCell="A1" sqref="A1"/></sheetView>)",
      rows, R"(<mergeCells count="1"><mergeCell ref="A7:C7"/></mergeCells>)");
}

std::string excelNotes() {
  return excelWorksheet(
      "A1:C5", R"(<sheetView workbookViewId="0"/>)",
      excelRow(1, "1:3", sharedCell("A1", 12)) + excelRow(5, "1:3", sharedCell("C5", 13)), "");
}

void addChartSheet(Parts& parts) {
  parts["xl/chartsheets/sheet1.xml"] =
      kXmlHead + "<chartsheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRels +
      "\"><sheetPr/><sheetViews><sheetView zoomScale=\"100\" workbookViewId=\"0\" "
      "zoomToFit=\"1\"/></sheetViews><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
      "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/><drawing r:id=\"rId1\"/></chartsheet>";
  parts["xl/chartsheets/_rels/sheet1.xml.rels"] =
      relationships(relationship("rId1", "drawing", "../drawings/drawing1.xml"));
  parts["xl/drawings/drawing1.xml"] =
      kXmlHead +
      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"8672286\" cy=\"6286500\"/>"
      "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
      "<xdr:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></xdr:cNvGraphicFramePr>"
      "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
      "</xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
      "drawingml/2006/chart\"><c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/"
      "2006/chart\" xmlns:r=\"" +
      kRels +
      "\" r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
      "</xdr:absoluteAnchor></xdr:wsDr>";
  parts["xl/drawings/_rels/drawing1.xml.rels"] =
      relationships(relationship("rId1", "chart", "../charts/chart1.xml"));
  parts["xl/charts/chart1.xml"] =
      kXmlHead +
      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
      "<c:chart><c:plotArea><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
      "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:val><c:numRef>"
      "<c:f>Prices!$B$2:$B$3</c:f></c:numRef></c:val></c:ser><c:axId val=\"1\"/>"
      "<c:axId val=\"2\"/></c:barChart></c:plotArea></c:chart></c:chartSpace>";
}

Parts excelPackage() {
  Parts parts;
  const std::string worksheet = kTypes + "spreadsheetml.worksheet+xml";
  parts["[Content_Types].xml"] = contentTypes({
      {"xl/workbook.xml", kTypes + "spreadsheetml.sheet.main+xml"},
      {"xl/worksheets/sheet1.xml", worksheet},
      {"xl/worksheets/sheet2.xml", worksheet},
      {"xl/worksheets/sheet3.xml", worksheet},
      {"xl/chartsheets/sheet1.xml", kTypes + "spreadsheetml.chartsheet+xml"},
      {"xl/drawings/drawing1.xml", kTypes + "drawing+xml"},
      {"xl/charts/chart1.xml", kTypes + "drawingml.chart+xml"},
      {"xl/styles.xml", kTypes + "spreadsheetml.styles+xml"},
      {"xl/sharedStrings.xml", kTypes + "spreadsheetml.sharedStrings+xml"},
      {"docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
      {"docProps/app.xml", kTypes + "extended-properties+xml"},
  });
  parts["_rels/.rels"] = relationships(
      relationship("rId3", "extended-properties", "docProps/app.xml") +
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
      "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>" +
      relationship("rId1", "officeDocument", "xl/workbook.xml"));
  parts["docProps/app.xml"] =
      kXmlHead +
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "extended-properties\"><Application>Microsoft Excel</Application><DocSecurity>0"
      "</DocSecurity><ScaleCrop>false</ScaleCrop><AppVersion>16.0300</AppVersion></Properties>";
  parts["docProps/core.xml"] =
      kXmlHead +
      "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
      "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Glyphtrawl tests"
      "</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-03-05T18:00:00Z"
      "</dcterms:created></cp:coreProperties>";
  parts["xl/workbook.xml"] =
      kXmlHead + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRels +
      "\"><fileVersion appName=\"xl\" lastEdited=\"7\" lowestEdited=\"7\" rupBuild=\"27328\"/>"
      "<workbookPr defaultThemeVersion=\"166925\"/><bookViews><workbookView xWindow=\"-120\" "
      "yWindow=\"-120\" windowWidth=\"29040\" windowHeight=\"15840\"/></bookViews><sheets>"
      "<sheet name=\"Prices\" sheetId=\"1\" r:id=\"rId1\"/>"
      "<sheet name=\"Chart1\" sheetId=\"4\" r:id=\"rId4\"/>"
      "<sheet name=\"Notes\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/>"
      "<sheet name=\"Empty\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
      "<calcPr calcId=\"191029\"/></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      relationships(relationship("rId3", "worksheet", "worksheets/sheet3.xml") +
                    relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
                    relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                    relationship("rId6", "sharedStrings", "sharedStrings.xml") +
                    relationship("rId5", "styles", "styles.xml") +
                    relationship("rId4", "chartsheet", "chartsheets/sheet1.xml"));
  addChartSheet(parts);
  parts["xl/styles.xml"] = excelStyles();
  parts["xl/sharedStrings.xml"] = excelSharedStrings();
  parts["xl/worksheets/sheet1.xml"] = excelPrices();
  parts["xl/worksheets/sheet2.xml"] = excelNotes();
  parts["xl/worksheets/sheet3.xml"] =
      excelWorksheet("A1", R"(<sheetView workbookViewId="0"/>)", "", "");
  return parts;
}

// --- a streaming writer -------------------------------------------------------
// Writes rows as they come: inline strings and no shared strings, references
// left out where a row or cell follows the one before, every number format a
// custom one, absolute and "../" part targets, nothing beyond what is read.

std::string inlineCell(const std::string& text, const std::string& ref = "") {
  const std::string space = text.front() == ' ' ? " xml:space=\"preserve\"" : "";
  return "<c" + (ref.empty() ? "" : " r=\"" + ref + "\"") + " t=\"inlineStr\"><is><t" + space +
         ">" + text + "</t></is></c>";
}

std::string streamingSheet(const std::string& rows) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns=")" + kMain + "\"><sheetData>" +
         rows + "</sheetData></worksheet>";
}

std::string streamingPrices() {
  std::string rows = "<row>";
  for (const char* header : {"Item", "Price", "Share", "Sold on", "Paid"}) {
    rows += inlineCell(header);
  }
  rows += "</row><row>" + inlineCell("Grüße, 日本") +
          R"(<c s="1"><v>1234.5</v></c><c s="2"><v>0.125</v></c><c s="3"><v>45356</v></c>)"
          R"(<c t="b"><v>1</v></c></row><row>)" +
          inlineCell("0049") +
          R"(<c><v>42</v></c><c s="4"><v>3.14159</v></c><c s="5"><v>45356.75</v></c>)"
          R"(<c t="b"><v>0</v></c></row><row>)" +
          inlineCell("line one\nline two") +
          R"(<c s="6"><v>-3</v></c><c s="7"><v>0.520833333333333</v></c><c s="8"><v>-3</v></c>)"
          R"(</row><row>)" +
          inlineCell(" two  spaces ") + R"(</row><row r="7">)" + inlineCell("merged") +
          inlineCell("after merge", "D7") + "</row><row r=\"9\">";
  for (int row = 9; row <= 11; ++row) {
    rows += (row == 9 ? "" : "<row>") + inlineCell("same") + inlineCell("same") +
            inlineCell("same") + "</row>";
  }
  return streamingSheet(rows + "<row r=\"14\">" + inlineCell("far", "F14") + "</row>");
}

Parts streamingPackage() {
  Parts parts;
  parts["[Content_Types].xml"] =
      contentTypes({{"xl/workbook.xml", kTypes + "spreadsheetml.sheet.main+xml"}});
  parts["_rels/.rels"] = relationships(relationship("rId1", "officeDocument", "/xl/workbook.xml"));
  parts["xl/workbook.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns=")" + kMain +
                             "\" xmlns:r=\"" + kRels +
                             R"("><sheets><sheet name="Prices" sheetId="1" r:id="rId1"/>)"
                             R"(<sheet name="Notes" sheetId="2" state="hidden" r:id="rId2"/>)"
                             R"(<sheet name="Empty" sheetId="3" r:id="rId3"/></sheets></workbook>)";
  parts["xl/_rels/workbook.xml.rels"] =
      relationships(relationship("rId1", "worksheet", "/xl/worksheets/prices.xml") +
                    relationship("rId2", "worksheet", "../xl/worksheets/notes.xml") +
                    relationship("rId3", "worksheet", "/xl/worksheets/empty.xml") +
                    relationship("rId4", "styles", "/xl/styles.xml"));
  parts["xl/styles.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns=")" + kMain +
      R"("><numFmts count="6"><numFmt numFmtId="164" formatCode="#,##0.00"/>)"
      R"(<numFmt numFmtId="165" formatCode="0.0%"/><numFmt numFmtId="166" formatCode="yyyy-mm-dd"/>)"
      R"(<numFmt numFmtId="167" formatCode="0.00"/><numFmt numFmtId="168" formatCode="yyyy-mm-dd hh:mm"/>)"
      R"x(<numFmt numFmtId="169" formatCode="#,##0.00;(#,##0.00)"/>)x"
      R"(<numFmt numFmtId="170" formatCode="hh:mm"/>)"
      R"(<numFmt numFmtId="171" formatCode="[$$-409]#,##0.00"/></numFmts>)"
      R"(<cellXfs count="9"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/>)"
      R"(<xf numFmtId="166"/><xf numFmtId="167"/><xf numFmtId="168"/><xf numFmtId="169"/>)"
      R"(<xf numFmtId="170"/><xf numFmtId="171"/></cellXfs></styleSheet>)";
  parts["xl/worksheets/prices.xml"] = streamingPrices();
  parts["xl/worksheets/notes.xml"] =
      streamingSheet("<row>" + inlineCell("a, &quot;quoted&quot; note") + "</row><row r=\"5\">" +
                     inlineCell("x", "C5") + "</row>");
  parts["xl/worksheets/empty.xml"] = streamingSheet("");
  return parts;
}

// --- Excel's CSV ---------------------------------------------------------------
// "CSV UTF-8": a byte order mark, CR LF, the used range A1:H20 in full, every
// value as shown, quotes only where a field needs them.

std::string excelCsv() {
  const std::string blankRow = ",,,,,,,\r\n";
  std::string csv = "\xEF\xBB\xBF";
  csv += "Item,Price,Share,Sold on,Paid,,,\r\n";
  csv += "\"Grüße, 日本\",\"1,234.50\",12.5%,2024-03-05,TRUE,,,\r\n";
  csv += "0049,42,3.14,2024-03-05 18:00,FALSE,,,\r\n";
  csv += "\"line one\nline two\",(3.00),12:30,-$3.00,,,,\r\n";
  csv += " two  spaces ,,,,,,,\r\n";
  csv += blankRow;
  csv += "merged,,,after merge,,,,\r\n";
  csv += blankRow;
  for (int row = 9; row <= 11; ++row) csv += "same,same,same,,,,,\r\n";
  csv += blankRow + blankRow;
  csv += ",,,,,far,,\r\n";
  for (int row = 15; row <= 20; ++row) csv += blankRow;
  return csv;
}

// --- LibreOffice ---------------------------------------------------------------

std::string findLibreOffice() {
  for (const char* name :
       {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"}) {
    if (fs::exists(name)) return name;
  }
  return {};
}

// Converts source into the folder under the name LibreOffice gives it, then
// moves it to target.
bool convert(const std::string& soffice, const fs::path& source, const std::string& filter,
             const fs::path& target) {
  const fs::path scratch = fs::temp_directory_path() / "glyphtrawl-fixtures";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "out");
  const std::string extension = target.extension().string().substr(1);
  const std::string command =
      "'" + soffice + "' --headless --norestore " + "-env:UserInstallation=file://" +
      (scratch / "profile").string() + " --convert-to '" + extension + ":" + filter +
      "' --outdir '" + (scratch / "out").string() + "' '" + source.string() + "' > /dev/null 2>&1";
  const fs::path produced = scratch / "out" / (source.stem().string() + "." + extension);
  const bool converted = std::system(command.c_str()) == 0 && fs::exists(produced);
  if (converted) fs::copy_file(produced, target, fs::copy_options::overwrite_existing);
  fs::remove_all(scratch);
  return converted;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_workbook_fixtures tests/data/workbooks\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path reference = folder / "xlsxwriter.xlsx";
  writeWithLibxlsxwriter(reference);
  writeZip(folder / "excel.xlsx", excelPackage());
  writeZip(folder / "streaming.xlsx", streamingPackage());
  writeFile(folder / "excel.csv", excelCsv());

  const std::string soffice = findLibreOffice();
  if (soffice.empty()) {
    std::cerr << "LibreOffice is not installed: its conversions are left as they are\n";
    return 0;
  }
  const struct {
    const char* file;
    const char* filter;
  } conversions[] = {
      {"libreoffice.xlsx", "Calc MS Excel 2007 XML"},
      {"libreoffice.ods", "calc8"},
      {"libreoffice.fods", "OpenDocument Spreadsheet Flat XML"},
      {"libreoffice.xls", "MS Excel 97"},
      {"libreoffice.csv", "Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"},
  };
  int failed = 0;
  for (const auto& c : conversions) {
    if (!convert(soffice, reference, c.filter, folder / c.file)) {
      std::cerr << "LibreOffice did not write " << c.file << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
