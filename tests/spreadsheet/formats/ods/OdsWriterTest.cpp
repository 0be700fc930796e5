// Saving as .ods, .ots and flat .fods, .fots: the package as office suites expect it, texts
// through XML and OpenDocument's white-space rules, our own reader reading
// every cell back, and LibreOffice showing the cells we wrote.

#include <gtest/gtest.h>
#include <zip.h>

#include "../WriterSamples.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"
#include "spreadsheet/model/EngineInternals.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/WorkbookTexts.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::TestFolder;

constexpr std::string_view kSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kTemplate = "application/vnd.oasis.opendocument.spreadsheet-template";

TEST(OdsWriting, OurReaderReadsEveryCellBack) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  book.saveAs(scratch.path("out.ods"));
  // Our reader keeps no cell that holds only a format.
  test::expectSameCells(book, app.open(scratch.path("out.ods")),
                        {.formattedBlanks = false, .numberBits = true});
  EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{"out.ods"});
}

// A flat document: one XML file that names its kind on its root element,
// with the same content as an .ods package. LibreOffice reads no flat
// template type, so a .fots result is a flat spreadsheet too.
TEST(OdsWriting, AFlatDocumentReadsBackEveryCell) {
  for (const std::string fileName : {"out.fods", "out.fots"}) {
    SCOPED_TRACE(fileName);
    TestFolder scratch;
    Application app;
    Workbook& book = test::addSample(app);
    const std::string path = scratch.path(fileName);
    book.saveAs(path);
    test::expectSameCells(book, app.open(path), {.formattedBlanks = false, .numberBits = true});
    const std::string document = test::readFile(path);
    EXPECT_TRUE(
        document.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "))
        << document.substr(0, 200);
    EXPECT_NE(document.find(" office:mimetype=\"" + std::string(kSpreadsheet) + "\">"),
              std::string::npos);
    EXPECT_NE(document.find("<style:style style:name=\"ce1\" style:family=\"table-cell\" "
                            "style:data-style-name=\"N100\"/>"),
              std::string::npos);
    EXPECT_TRUE(document.ends_with("</office:spreadsheet></office:body></office:document>"));
    EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{fileName});
  }
}

struct PackageCase {
  std::string fileName;
  std::string_view mediaType;
};

class OdsPackaging : public testing::TestWithParam<PackageCase> {};

// The first entry names the kind of document, stored as it is, without
// extra fields, so that it stands at a fixed place in the file.
TEST_P(OdsPackaging, PutsTheMediaTypeFirstAndStoredAndTheContentInTheManifest) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(1, 1, "x");
  const std::string path = scratch.path(GetParam().fileName);
  book.saveAs(path);

  const std::string bytes = test::readFile(path);
  const std::string_view type = GetParam().mediaType;
  ASSERT_GT(bytes.size(), 38 + type.size());
  EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(bytes[8], 0) << "stored, not packed";
  EXPECT_EQ(bytes[9], 0);
  EXPECT_EQ(bytes[26], 8) << "name length";
  EXPECT_EQ(bytes[28], 0) << "no extra field";
  EXPECT_EQ(bytes[29], 0);
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, type.size()), type);

  const std::string manifest = test::readZipPart(path, "META-INF/manifest.xml");
  EXPECT_NE(
      manifest.find("manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
                    std::string(type) + "\""),
      std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("manifest:full-path=\"content.xml\""), std::string::npos) << manifest;
  EXPECT_EQ(app.open(path).sheet(1).text(1, 1), "x");
}

INSTANTIATE_TEST_SUITE_P(Extensions, OdsPackaging,
                         testing::Values(PackageCase{"out.ods", kSpreadsheet},
                                         PackageCase{"OUT.ODS", kSpreadsheet},
                                         PackageCase{"out.ots", kTemplate}));

TEST(OdsWriting, TextsKeepTheirSpacesTabsLinesAndMarkup) {
  struct {
    std::string written;
    std::string readBack;
  } cases[] = {
      {"<b>&amp; \"quoted\" 'single'</b>", "<b>&amp; \"quoted\" 'single'</b>"},
      {" one leading", " one leading"},
      {"   three leading", "   three leading"},
      {"one trailing ", "one trailing "},
      {"three trailing   ", "three trailing   "},
      {"a b  c   d", "a b  c   d"},
      {"\ttab first\tand\t\tinside", "\ttab first\tand\t\tinside"},
      {"line\nbreaks\n\n end\n", "line\nbreaks\n\n end\n"},
      {"\U0001F600 \U0001D11E", "\U0001F600 \U0001D11E"},
      // XML cannot carry control characters; office suites leave them out.
      {"bell\x07 and nul-free\x01", "bell and nul-free"},
      {"broken \xff byte", "broken \xEF\xBF\xBD byte"},
  };
  std::vector<std::string> written;
  for (const auto& c : cases) written.push_back(c.written);
  written.push_back("carriage\rreturn");
  TestFolder scratch;
  Application app;
  const std::string path = scratch.path("texts.ods");
  Sheet& reread = test::textsReadBack(
      app, path, written,
      [](Sheet& sheet, int32_t row, const std::string& text) { sheet.setValue(row, 1, text); });
  int32_t row = 1;
  for (const auto& c : cases) EXPECT_EQ(reread.text(row++, 1), c.readBack) << c.written;
  EXPECT_NE(test::readZipPart(path, "content.xml").find("carriage&#13;return"), std::string::npos)
      << "a carriage return is kept as a character reference";
}

TEST(OdsWriting, CellsInTheTextFormatCarryTheTextStyle) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  test::fillSheet(book.sheet(1), {{1, 1, "0049", "@"}, {1, 2, "49"}});
  book.sheet(1).setNumberFormat(1, 4, "@");
  book.saveAs(scratch.path("styles.ods"));
  const std::string content = test::readZipPart(scratch.path("styles.ods"), "content.xml");
  EXPECT_NE(content.find("<number:text-style style:name=\"N100\"><number:text-content/>"
                         "</number:text-style><style:style style:name=\"ce1\" "
                         "style:family=\"table-cell\" style:data-style-name=\"N100\"/>"),
            std::string::npos)
      << content;
  EXPECT_NE(content.find("<table:table-row>"
                         "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\">"
                         "<text:p>0049</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"float\" office:value=\"49\">"
                         "<text:p>49</text:p></table:table-cell>"
                         "<table:table-cell/><table:table-cell table:style-name=\"ce1\"/>"
                         "</table:table-row>"),
            std::string::npos)
      << content;
}

// Number formats other than the text format are not written into .ods
// files (results carry none), so the numbers here are in General.
// A result streamed sheet by sheet, the sheets begun in the reverse of
// their tabs' order as a job begins them, holds the very content.xml the
// whole workbook saved at once holds; its rows are let go as they are
// written.
std::string contentOf(const std::string& path) {
  return test::readZipPart(path, "content.xml");
}

void streamSheetBySheet(Application& app, Workbook& book, const std::string& path) {
  std::unique_ptr<ResultStream> stream = app.streamResult(path);
  ASSERT_NE(stream, nullptr);
  std::vector<Sheet*> sheets = book.worksheets();
  for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
    stream->sheetBegins(**sheet);
    stream->sheetEnds(**sheet);
  }
  stream->finish(book)->commit(path, EarlierFile::Overwrite);
}

TEST(OdsWriting, AResultStreamedSheetBySheetHoldsWhatTheWholeFileHolds) {
  TestFolder scratch;
  Application app;
  Workbook& book = test::addSample(app);
  book.saveAs(scratch.path("whole.ods"));
  streamSheetBySheet(app, book, scratch.path("streamed.ods"));
  for (Sheet* sheet : book.worksheets())
    EXPECT_TRUE(EngineInternals::cells(*sheet).rows().empty()) << "rows let go";
  const std::string whole = contentOf(scratch.path("whole.ods"));
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(contentOf(scratch.path("streamed.ods")), whole);
  Workbook& reread = app.open(scratch.path("streamed.ods"));
  EXPECT_EQ(test::textsOf(reread), test::textsOf(app.open(scratch.path("whole.ods"))));
}

TEST(LibreOfficeOdsWriter, OpensAResultStreamedSheetBySheet) {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TestFolder scratch;
  scratch.makeFolder("converted");
  Application app;
  // Number formats other than the text format are not carried into .ods.
  Workbook& sample = test::addSample(app, "General");
  Workbook& streamed = test::addSample(app, "General");
  streamSheetBySheet(app, streamed, scratch.path("streamed.ods"));
  Workbook& reread = app.open(
      convertWithLibreOffice(scratch.path("streamed.ods"), "xlsx", scratch.path("converted")));
  test::expectSampleReadBack(sample, reread, {.formattedBlanks = true, .numberBits = false});
}

TEST(LibreOfficeOdsWriter, OpensOurFilesAndShowsTheCellsWeWrote) {
  if (findLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  test::expectLibreOfficeShowsOurSample({"ods", "ots", "fods", "fots"}, "General");
}

}  // namespace
}  // namespace gt::sheet
