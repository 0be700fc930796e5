// Writes the seed corpora of the fuzz targets into the folder given as the
// only argument: tests/fuzz/corpus/<target>/. Seeds are small, hand-made
// files that reach each reader's main paths (the legacy ones written with
// the test-side BIFF record builder); run again after changing them.

#include <zip.h>

#include "BiffBuilder.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/CompoundFiles.h"
#include "support/ZipPackages.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Parts = std::vector<std::pair<std::string, std::string>>;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The part-list form the package fuzzers read: "@@ name" lines.
std::string partList(const Parts& parts) {
  std::string text;
  for (const auto& [name, bytes] : parts) text += "@@ " + name + "\n" + bytes + "\n";
  return text;
}

// A real deflated zip of the parts, for the whole-file form.
std::string zipFile(const Parts& parts) {
  const fs::path scratch = fs::temp_directory_path() / "glyphtrawl-seed.zip";
  fs::remove(scratch);
  int error = 0;
  zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return {};
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  std::ifstream in(scratch, std::ios::binary);
  std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(scratch);
  return packed;
}

const std::string kXmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kOfficeRels =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string contentTypes() {
  return kXmlHead +
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(</Types>)";
}

std::string rootRels() {
  return kXmlHead + "<Relationships xmlns=\"" + kPackageRels + "\">" +
         "<Relationship Id=\"rId1\" Type=\"" + kOfficeRels +
         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbookRels(int sheets) {
  std::string text = kXmlHead + "<Relationships xmlns=\"" + kPackageRels + "\">";
  for (int i = 1; i <= sheets; ++i) {
    const std::string n = std::to_string(i);
    text += "<Relationship Id=\"rId" + n + "\" Type=\"" + kOfficeRels +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  text += "<Relationship Id=\"rS\" Type=\"" + kOfficeRels +
          "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  text += "<Relationship Id=\"rT\" Type=\"" + kOfficeRels + "/styles\" Target=\"styles.xml\"/>";
  return text + "</Relationships>";
}

std::string workbook(int sheets, bool date1904) {
  std::string text = kXmlHead + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kOfficeRels +
                     "\">" + (date1904 ? "<workbookPr date1904=\"1\"/>" : "") + "<sheets>";
  for (int i = 1; i <= sheets; ++i) {
    const std::string n = std::to_string(i);
    text += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
  }
  return text + "</sheets></workbook>";
}

std::string sharedStrings() {
  return kXmlHead + "<sst xmlns=\"" + kMain + "\" count=\"3\" uniqueCount=\"3\">" +
         "<si><t>Alpha 12</t></si>"
         "<si><r><rPr><b/></rPr><t xml:space=\"preserve\"> rich </t></r><r><t>run</t></r></si>"
         "<si><t>caf&#233; &amp; &lt;x&gt;</t><rPh><t>ignored</t></rPh></si></sst>";
}

std::string styles() {
  return kXmlHead + "<styleSheet xmlns=\"" + kMain + "\">" +
         "<numFmts count=\"4\">"
         "<numFmt numFmtId=\"164\" formatCode=\"0.00%\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"[$-409]d\\-mmm\\-yyyy;@\"/>"
         "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00 &quot;EUR&quot;;[Red]-#,##0.00\"/>"
         "<numFmt numFmtId=\"167\" formatCode=\"# ?/?\"/></numFmts>"
         "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
         "<xf numFmtId=\"166\"/><xf numFmtId=\"167\"/><xf numFmtId=\"14\"/><xf numFmtId=\"49\"/>"
         "</cellXfs></styleSheet>";
}

std::string sheetWithCells() {
  return kXmlHead + "<worksheet xmlns=\"" + kMain + "\"><dimension ref=\"A1:H4\"/><sheetData>" +
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
         "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" "
         "t=\"inlineStr\"><is><t>inline</t></is></c></row>"
         "<row r=\"2\"><c r=\"A2\"><v>1234.5</v></c><c r=\"B2\" s=\"1\"><v>0.125</v></c>"
         "<c r=\"C2\" s=\"2\"><v>45000</v></c><c r=\"D2\" s=\"3\"><v>-1234.567</v></c>"
         "<c r=\"E2\" s=\"4\"><v>3.75</v></c><c r=\"F2\" s=\"5\"><v>1</v></c></row>"
         "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"e\"><v>#N/A</v></c>"
         "<c r=\"C3\" t=\"str\"><f>A2*2</f><v>2469</v></c><c r=\"D3\" s=\"6\"><v>7</v></c>"
         "<c r=\"E3\" s=\"2\"/></row>"
         "<row r=\"4\"><c t=\"n\"><v>1E+300</v></c><c><v>-0</v></c><c "
         "r=\"H4\"><v>1e-10</v></c></row>"
         "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A4:B4\"/></mergeCells></worksheet>";
}

std::string plainSheet() {
  return kXmlHead + "<worksheet xmlns=\"" + kMain + "\"><sheetData>" +
         "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>corner</t></is></c></row>"
         "</sheetData></worksheet>";
}

Parts ooxmlPackage(bool date1904) {
  return {{"[Content_Types].xml", contentTypes()},
          {"_rels/.rels", rootRels()},
          {"xl/workbook.xml", workbook(2, date1904)},
          {"xl/_rels/workbook.xml.rels", workbookRels(2)},
          {"xl/sharedStrings.xml", sharedStrings()},
          {"xl/styles.xml", styles()},
          {"xl/worksheets/sheet1.xml", sheetWithCells()},
          {"xl/worksheets/sheet2.xml", plainSheet()}};
}

// A package without relationships: the reader's usual-place fallback.
Parts bareOoxmlPackage() {
  return {{"xl/workbook.xml", workbook(1, false)},
          {"xl/_rels/workbook.xml.rels", workbookRels(1)},
          {"xl/worksheets/sheet1.xml", sheetWithCells()}};
}

const std::string kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

std::string odsContent() {
  return kXmlHead +
         R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
         R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0">)"
         R"(<office:body><office:spreadsheet>)"
         R"(<table:table table:name="First"><table:table-column table:number-columns-repeated="3"/>)"
         R"(<table:table-row><table:table-cell office:value-type="string"><text:p>a<text:s text:c="3"/>b<text:tab/>c</text:p><text:p>line 2</text:p></table:table-cell>)"
         R"(<table:table-cell office:value-type="float" office:value="12.5" table:number-columns-repeated="2"><text:p>12.50</text:p></table:table-cell>)"
         R"(<table:covered-table-cell/><table:table-cell office:value-type="date" office:date-value="2024-02-29T13:45:00"><text:p>29/02/24</text:p></table:table-cell></table:table-row>)"
         R"(<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>)"
         R"(<table:table-cell office:value-type="time" office:time-value="PT12H30M15S"><text:p>12:30:15</text:p></table:table-cell>)"
         R"(<table:table-cell office:value-type="percentage" office:value="0.25"><text:p>25%</text:p><office:annotation><text:p>note</text:p></office:annotation></table:table-cell>)"
         R"(<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell></table:table-row>)"
         R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
         R"(</table:table><table:table table:name="Second"><table:table-row><table:table-cell office:value-type="currency" office:currency="EUR" office:value="-3.5"><text:p>-3,50 €</text:p></table:table-cell></table:table-row></table:table>)"
         R"(</office:spreadsheet></office:body></office:document-content>)";
}

std::string odsManifest() {
  return kXmlHead +
         R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
         R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
         R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
         R"(</manifest:manifest>)";
}

// The same spreadsheet as one flat document (.fods), its kind named on the
// root, with a number style beside the body.
std::string flatOds() {
  std::string document = odsContent();
  const std::string root = "<office:document-content ";
  document.replace(document.find(root), root.size(),
                   "<office:document office:mimetype=\"" + kOdsMime +
                       "\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                       "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" ");
  const std::string body = "<office:body>";
  document.replace(document.find(body), body.size(),
                   "<office:styles><number:number-style style:name=\"N2\"><number:number "
                   "number:decimal-places=\"2\"/></number:number-style></office:styles>" +
                       body);
  const std::string end = "</office:document-content>";
  document.replace(document.find(end), end.size(), "</office:document>");
  return document;
}

Parts odsPackage() {
  return {{"mimetype", kOdsMime},
          {"META-INF/manifest.xml", odsManifest()},
          {"content.xml", odsContent()}};
}

void writePackageSeeds(const fs::path& root) {
  writeFile(root / "ooxml/parts.txt", partList(ooxmlPackage(false)));
  writeFile(root / "ooxml/parts-1904.txt", partList(ooxmlPackage(true)));
  writeFile(root / "ooxml/parts-bare.txt", partList(bareOoxmlPackage()));
  writeFile(root / "ooxml/whole.xlsx", zipFile(ooxmlPackage(false)));
  writeFile(root / "ods/parts.txt", partList(odsPackage()));
  writeFile(root / "ods/whole.ods", zipFile(odsPackage()));
  writeFile(root / "ods/flat.fods", flatOds());
}

void writeCsvSeeds(const fs::path& root) {
  writeFile(root / "csv/comma.csv",
            "name,price,code\r\n\"Smith, J\",12.50,AB-12\r\n\"say \"\"hi\"\"\",,x\n");
  writeFile(root / "csv/semicolon.csv",
            "\xEF\xBB\xBF"
            "a;b;c\n1;2;3\n\"multi\nline\";4;5");
  writeFile(root / "csv/tab.csv", "a\tb\n\xE9t\xE9\t\xFC\n");
}

// Number format seeds: 8 bytes of a double, a flag byte, the code.
std::string formatSeed(double value, bool date1904, const std::string& code) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  bytes.push_back(date1904 ? '\1' : '\0');
  return bytes + code;
}

void writeNumberFormatSeeds(const fs::path& root) {
  const std::vector<std::pair<double, std::string>> seeds = {
      {1234.5678, "General"},
      {1234.5678, "#,##0.00"},
      {-0.125, "0.0%;[Red]-0.0%"},
      {45351.75, "yyyy-mm-dd hh:mm:ss.000 AM/PM"},
      {45351.75, "[$-409]dddd, mmmm d, yyyy"},
      {1.5, "[h]:mm:ss"},
      {3.14159, "# ?\?/?\?"},
      {12345678.9, "0.00E+00"},
      {-42, "\"Total: \"#,##0;(#,##0);\"zero\";@\" text\""},
      {0.5, "[>=1]\"big\";[<0]\"neg\";0.000"},
      {7, "_(* #,##0_);_(* (#,##0);_(* \"-\"??_);_(@_)"},
      {1e15, "0.##"},
      // Minutes after seconds; elapsed units that govern later letters.
      {45366.1278435, "s-m ss\"h\"mm h:mm:ss m"},
      {3.14159, "[h]\" [yes, \"h\"]\" [s]\" (\"ss\")\""},
      // Literals between digits; fractions and scientific notation with them.
      {1234567, "#-#-#0,x0 .00"},
      {23.75, "#\\:?=/=?"},
      {3.75, "#_#/\"x\"16"},
      {123456.789, "#.#|e+|# 0 E+ 0"},
      // Mixed scaling; texts and truth values through a literal-only code.
      {1234567, "0%,,\"k\"%%"},
      {0, "\\h\\i"},
      // Native numerals; a negative date.
      {12323, "[DBNum1][$-804]General;[DBNum2][$-411]#,##0.0;[DBNum3][$-412]# ?/?"},
      {-2.5, "[h]:mm dddd"},
  };
  int number = 0;
  for (const auto& [value, code] : seeds) {
    ++number;
    const bool date1904 = number % 3 == 0;
    writeFile(root / ("numfmt/seed" + std::to_string(number)), formatSeed(value, date1904, code));
  }
}

void writePathSeeds(const fs::path& root) {
  const std::vector<std::string> seeds = {"/home/user/Data/Sales.xlsx",
                                          "C:\\Data\\Sales.xlsx",
                                          "\\\\server\\share\\\\a.b.c",
                                          "//folder//x",
                                          ".hidden",
                                          "noextension",
                                          "folder.d/file",
                                          "/"};
  int number = 1;
  for (const std::string& seed : seeds) {
    writeFile(root / ("paths/seed" + std::to_string(number++)), seed);
  }
}

namespace b = gt::test::biff;

std::string biff8Cells() {
  const uint32_t integer = (1234u << 2) | 0x02;
  const uint32_t hundredths = (123456u << 2) | 0x03;
  return b::labelSst(0, 0, 1, 0) + b::labelSst(0, 1, 0, 1) + b::labelSst(0, 2, 0, 2) +
         b::rk(1, 0, 2, integer) +
         b::mulRk(1, 1, {{3, hundredths}, {4, integer}, {0, 0x3FF00000}}) +
         b::number(2, 0, 5, 45351.75) + b::boolErr(2, 1, 0, 1, false) +
         b::boolErr(2, 2, 0, 0x2A, true) + b::blank(2, 3, 2) + b::mulBlank(3, 0, {1, 2}) +
         b::formulaNumber(4, 0, 0, 2469) + b::formulaSpecial(4, 1, 0, 0) + b::sharedFormula() +
         b::string8(u"formula text") + b::formulaSpecial(4, 2, 0, 1, 1) +
         b::formulaSpecial(4, 3, 0, 2, 7) + b::formulaSpecial(4, 4, 0, 3) +
         b::label8(5, 0, 0, u"Grüße 日本") + b::bof8(b::kChart) + b::eof();
}

std::string biff8Workbook() {
  const std::string globals =
      b::codePage(1200) + b::dateMode(false) + b::format8(164, u"0.00%") +
      b::format8(165, u"[$-409]d\\-mmm\\-yyyy;@") + b::xf8(0) + b::xf8(49) + b::xf8(3) +
      b::xf8(164) + b::xf8(165) + b::xf8(22) +
      b::sst({{u"Alpha 12", 0, ""}, {u"Ωμέγα rich", 2, ""}, {u"かな", 0, std::string(10, '\1')}},
             24);
  return b::workbook8(globals, {{u"Sheet1", biff8Cells()},
                                {u"Hidden", b::number(0, 0, 0, 1), 0, 1},
                                {u"Chart1", "", 2, 0, b::kChart}});
}

std::string biff5Workbook() {
  const std::string globals =
      b::codePage(1251) + b::dateMode(true) + b::format5(164, "0.0") + b::xf8(0) + b::xf8(164);
  return b::workbook5(
      globals, {{u"\xCB\xE8\xF1\xF2", b::label5(0, 0, 0, "\xCF\xF0\xE8") + b::number(0, 1, 1, 2.5) +
                                          b::rk(1, 0, 0, 6)}});
}

std::string oldWorksheet(int version) {
  std::string records = b::bofOld(version, b::kWorksheet);
  for (const std::string code : {"General", "0.00"}) {
    records += version == 4 ? b::record(0x041E, b::u16(0) + b::byteString(code, 1))
                            : b::record(0x001E, b::byteString(code, 1));
  }
  if (version == 2) {
    const std::string attributes = b::u8(0) + b::u8(1) + b::u8(0);
    return records + b::record(0x0002, b::u16(0) + b::u16(0) + attributes + b::u16(7)) +
           b::record(0x0004, b::u16(0) + b::u16(1) + attributes + b::byteString("old", 1)) +
           b::eof();
  }
  const uint16_t style = version == 3 ? 0x0243 : 0x0443;
  records += b::record(style, std::string(version == 3 ? 12 : 16, '\0'));
  records += b::record(style, b::u8(0) + b::u8(1) + std::string(version == 3 ? 10 : 14, '\0'));
  return records + b::number(0, 0, 1, 7) + b::label5(0, 1, 0, "old") + b::eof();
}

// A result workbook as the engine's own BIFF8 writer saves it: texts (one
// long enough to go on in CONTINUE records), numbers, the text format.
void writeOwnXls(const std::string& path) {
  gt::sheet::Application app;
  gt::sheet::Workbook& book = app.add();
  gt::sheet::Sheet& sheet = book.sheet(1);
  sheet.setValue(1, 1, "Grüße 12");
  sheet.setValue(1, 2, "4711");
  sheet.setValue(1, 3, "-3.25");
  sheet.setNumberFormat(2, 1, "@");
  sheet.setValue(2, 1, "0049");
  sheet.setValue(2, 2, std::string(9000, 'w') + "日本");
  book.addSheetBefore(1).setValue(3, 3, "front");
  book.saveAs(path);
}

void writeBiffSeeds(const fs::path& root) {
  writeFile(root / "biff/workbook8.bin", biff8Workbook());
  writeFile(root / "biff/workbook5.bin", biff5Workbook());
  for (int version : {2, 3, 4}) {
    writeFile(root / ("biff/biff" + std::to_string(version) + ".xls"), oldWorksheet(version));
  }
  fs::create_directories(root / "biff");
  gt::test::writeCompoundFile((root / "biff/whole.xls").string(), {{"Workbook", biff8Workbook()}});
  writeOwnXls((root / "biff/ours.xls").string());
}

// The parts with the binary ones first.
Parts xmlLast(const gt::test::ZipParts& parts) {
  Parts ordered;
  for (const auto& [name, bytes] : parts) {
    if (name.ends_with(".bin")) ordered.emplace_back(name, bytes);
  }
  for (const auto& [name, bytes] : parts) {
    if (!name.ends_with(".bin")) ordered.emplace_back(name, bytes);
  }
  return ordered;
}

// A result workbook as the engine's own binary workbook writer saves it:
// texts, numbers, booleans, an error, number formats, two sheets in the 1904
// date system; and the small package the tests build, with shared strings.
// The XML part goes last: the part list ends its last part with a line break.
void writeXlsbSeeds(const fs::path& root) {
  const fs::path scratch = fs::temp_directory_path() / "glyphtrawl-seed.xlsb";
  {
    gt::sheet::Application app;
    gt::sheet::Workbook& book = app.add();
    gt::sheet::Sheet& sheet = book.sheet(1);
    sheet.setValue(1, 1, "Grüße 12");
    sheet.setValue(1, 2, "4711");
    sheet.setValue(1, 3, "-3.25");
    sheet.setNumberFormat(1, 3, "#,##0.00;(#,##0.00)");
    sheet.setValue(2, 1, "TRUE");
    sheet.setValue(2, 2, "#N/A");
    sheet.setNumberFormat(3, 1, "@");
    sheet.setValue(3, 1, "0049");
    sheet.setValue(3, 5, "45356.75");
    sheet.setNumberFormat(3, 5, "yyyy-mm-dd hh:mm");
    book.addSheetBefore(1).setValue(2, 3, "front");
    book.saveAs(scratch.string());
  }
  std::ifstream in(scratch, std::ios::binary);
  writeFile(root / "xlsb/ours.xlsb",
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  writeFile(root / "xlsb/ours-parts.txt", partList(xmlLast(gt::test::readZipParts(scratch))));
  fs::remove(scratch);
  writeFile(root / "xlsb/package-parts.txt", partList(xmlLast(gt::test::xlsbPackage())));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  writePackageSeeds(root);
  writeBiffSeeds(root);
  writeXlsbSeeds(root);
  writeCsvSeeds(root);
  writeNumberFormatSeeds(root);
  writePathSeeds(root);
  return 0;
}
