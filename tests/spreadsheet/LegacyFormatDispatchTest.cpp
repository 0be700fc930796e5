// Legacy binary workbooks go through the LibreOffice converter, on opening
// and on saving. A stand-in for soffice (found through GLYPHTRAWL_SOFFICE)
// does the "conversion" by copying, so these run without LibreOffice.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/CompoundFiles.h"
#include "support/ScopedVariable.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

using test::readFile;
using test::ScopedVariable;
using test::TestFolder;
using test::writeFile;

// An OLE2 compound file holding one stream of that name.
void writeOle2With(const std::string& path, const std::string& stream) {
  test::writeCompoundFile(path, {{stream, std::string(64, '\1')}});
}

class LegacyDispatch : public testing::Test {
 protected:
  void SetUp() override {
    // Copies GT_FAKE_PRODUCT (or, when unset, its input) to
    // <outdir>/source.<target>, and notes that it ran.
    const std::string script = scratch_.path("soffice");
    writeFile(script,
              "#!/bin/sh\n"
              "echo ran >> '" +
                  scratch_.path("ran") +
                  "'\n"
                  "while [ $# -gt 1 ]; do\n"
                  "  case \"$1\" in\n"
                  "    --convert-to) target=\"${2%%:*}\"; shift ;;\n"
                  "    --outdir) outdir=\"$2\"; shift ;;\n"
                  "  esac\n"
                  "  shift\n"
                  "done\n"
                  "cp \"${GT_FAKE_PRODUCT:-$1}\" \"$outdir/source.$target\"\n");
    chmod(script.c_str(), 0755);
    program_.emplace("GLYPHTRAWL_SOFFICE", script);
  }
  bool converterRan() const { return !readFile(scratch_.path("ran")).empty(); }

  // What the converter makes, in place of a conversion.
  void fakeProduct(const std::string& sheetName, int row, int column, const std::string& text) {
    const std::string product = scratch_.path("product.xlsx");
    test::writeWorkbook(product, {{sheetName, {{row, column, text}}}});
    product_.emplace("GT_FAKE_PRODUCT", product);
  }

  TestFolder scratch_;
  std::optional<ScopedVariable> program_;
  std::optional<ScopedVariable> product_;
};

TEST_F(LegacyDispatch, OpensAnOle2WorkbookThroughTheConverter) {
  fakeProduct("Old", 2, 2, "from xls");
  const std::string legacy = scratch_.path("legacy.xls");
  writeOle2With(legacy, "Workbook");
  const std::string before = readFile(legacy);

  Application app;
  Workbook& book = app.open(legacy);
  EXPECT_TRUE(converterRan());
  EXPECT_EQ(book.name(), "legacy.xls");
  EXPECT_EQ(book.path(), legacy);
  EXPECT_EQ(book.sheet(1).name(), "Old");
  EXPECT_EQ(book.sheet(1).text(2, 2), "from xls");
  EXPECT_EQ(readFile(legacy), before);
}

TEST_F(LegacyDispatch, SendsXlsbToTheConverter) {
  fakeProduct("Bin", 1, 1, "from xlsb");
  test::writeZip(scratch_.path("binary.xlsb"), test::xlsbPackage());
  Application app;
  EXPECT_EQ(app.open(scratch_.path("binary.xlsb")).sheet(1).text(1, 1), "from xlsb");
  EXPECT_TRUE(converterRan());
}

TEST_F(LegacyDispatch, EncryptedOrStreamlessFilesFailWithoutStartingTheConverter) {
  struct {
    std::string fileName;
    std::string stream;
    std::string description;
  } cases[] = {
      {"locked.xlsx", "EncryptionInfo",
       "Cannot open 'locked.xlsx': the file is encrypted (password protected)"},
      {"letter.xls", "WordDocument",
       "Cannot open 'letter.xls': the file is not a workbook or is damaged (it is an Office file "
       "without a workbook stream)"},
  };
  Application app;
  for (const auto& c : cases) {
    writeOle2With(scratch_.path(c.fileName), c.stream);
    try {
      app.open(scratch_.path(c.fileName));
      ADD_FAILURE() << c.fileName << " opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.description);
    }
  }
  EXPECT_FALSE(converterRan());
}

TEST_F(LegacyDispatch, SavesXlsThroughTheConverter) {
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(3, 1, "0049");
  const std::string target = scratch_.path("result.xls");
  book.saveAs(target);
  EXPECT_TRUE(converterRan());
  EXPECT_EQ(book.name(), "result.xls");
  // The stand-in copied the OOXML it was given, which reads back by content.
  EXPECT_EQ(app.open(target).sheet(1).text(3, 1), "0049");
}

TEST_F(LegacyDispatch, AMissingConverterIsNamedInTheFailure) {
  const ScopedVariable missing("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice");
  writeOle2With(scratch_.path("old.xls"), "Workbook");
  Application app;
  try {
    app.open(scratch_.path("old.xls"));
    FAIL() << "opened without a converter";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("old.xls"), std::string::npos) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("LibreOffice"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(app.workbookCount(), 0);
}

}  // namespace
}  // namespace gt::sheet
