// Which legacy and binary workbooks go through the LibreOffice converter: on
// opening, the legacy variants the BIFF reader declines as unsupported, never
// a workbook it reads itself, an xlsb, nor a damaged or encrypted one; xls,
// xlt, xlsb, ods and ots are saved without it. A stand-in for soffice (found through
// GLYPHTRAWL_SOFFICE) does the "conversion" by copying, so these run without
// LibreOffice.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "biff/BiffBuilder.h"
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

namespace b = test::biff;

// An Excel 4.0 workbook: several sheets bound in one record stream, which
// the BIFF reader leaves to LibreOffice.
std::string excel4Workbook() {
  return b::bofOld(4, b::kWorkspace) + b::eof();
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

TEST_F(LegacyDispatch, OpensAnUnsupportedLegacyWorkbookThroughTheConverter) {
  fakeProduct("Old", 2, 2, "from xls");
  const std::string legacy = scratch_.path("legacy.xls");
  writeFile(legacy, excel4Workbook());

  Application app;
  Workbook& book = app.open(legacy);
  EXPECT_TRUE(converterRan());
  EXPECT_EQ(book.name(), "legacy.xls");
  EXPECT_EQ(book.path(), legacy);
  EXPECT_EQ(book.sheet(1).name(), "Old");
  EXPECT_EQ(book.sheet(1).text(2, 2), "from xls");
  EXPECT_EQ(readFile(legacy), excel4Workbook());
}

TEST_F(LegacyDispatch, ReadsBiffWorkbooksWithoutTheConverter) {
  const std::string xls = scratch_.path("own.xls");
  test::writeCompoundFile(
      xls, {{"Workbook", b::workbook8("", {{u"Own", b::label8(0, 0, 0, u"native")}})}});
  Application app;
  EXPECT_EQ(app.open(xls).sheet(1).text(1, 1), "native");
  EXPECT_FALSE(converterRan());
}

TEST_F(LegacyDispatch, ReadsXlsbWithoutTheConverter) {
  test::writeZip(scratch_.path("binary.xlsb"), test::xlsbPackage());
  Application app;
  EXPECT_EQ(app.open(scratch_.path("binary.xlsb")).sheet(1).text(1, 1), "from xlsb");
  EXPECT_FALSE(converterRan());
}

TEST_F(LegacyDispatch, EncryptedDamagedOrStreamlessFilesFailWithoutStartingTheConverter) {
  const std::string oneCell = b::workbook8("", {{u"S", b::number(0, 0, 0, 1)}});
  std::string truncated = oneCell;
  truncated.resize(truncated.size() - 6);
  struct {
    std::string fileName;
    std::vector<std::pair<std::string, std::string>> streams;
    std::string description;
  } cases[] = {
      {"locked.xlsx",
       {{"EncryptionInfo", std::string(100, '\1')}},
       "Cannot open 'locked.xlsx': the file is encrypted (password protected)"},
      {"locked.xlsb",
       {{"EncryptionInfo", std::string(100, '\1')}, {"EncryptedPackage", std::string(64, '\2')}},
       "Cannot open 'locked.xlsb': the file is encrypted (password protected)"},
      {"protected.xls",
       {{"Workbook", b::workbook8(b::filePass(), {{u"S", ""}})}},
       "Cannot open 'protected.xls': the file is encrypted (password protected)"},
      {"letter.xls",
       {{"WordDocument", std::string(100, 'w')}},
       "Cannot open 'letter.xls': the file is not a workbook or is damaged (it is an Office file "
       "without a workbook stream)"},
      {"cut.xls",
       {{"Workbook", truncated}},
       "Cannot open 'cut.xls': the file is damaged (the record at offset "},
  };
  Application app;
  for (const auto& c : cases) {
    test::writeCompoundFile(scratch_.path(c.fileName), c.streams);
    try {
      app.open(scratch_.path(c.fileName));
      ADD_FAILURE() << c.fileName << " opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind(c.description, 0), 0u) << failure.what();
    }
  }
  EXPECT_FALSE(converterRan());
}

TEST_F(LegacyDispatch, SavesLegacyAndOpenDocumentFilesWithoutTheConverter) {
  const std::string kOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string zipMagic("PK\x03\x04", 4);
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(3, 1, "0049");
  for (const auto& [name, magic] : {std::pair{"result.xls", kOle2Magic},
                                    {"result.xlt", kOle2Magic},
                                    {"result.xlsb", zipMagic},
                                    {"result.ods", zipMagic},
                                    {"result.ots", zipMagic}}) {
    book.saveAs(scratch_.path(name));
    EXPECT_EQ(readFile(scratch_.path(name)).substr(0, magic.size()), magic) << name;
    // Our own writer's file, read back by our own reader.
    EXPECT_EQ(app.open(scratch_.path(name)).sheet(1).text(3, 1), "0049") << name;
  }
  EXPECT_FALSE(converterRan());
  EXPECT_EQ(book.name(), "result.ots");
}

TEST_F(LegacyDispatch, AMissingConverterIsNamedInTheFailure) {
  const ScopedVariable missing("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice");
  writeFile(scratch_.path("old.xls"), excel4Workbook());
  Application app;
  for (const std::string name : {"old.xls"}) {
    try {
      app.open(scratch_.path(name));
      ADD_FAILURE() << name << " opened without a converter";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Cannot open '" + name +
                    "': LibreOffice is needed to read this format and is not installed");
    }
  }
  // What the engine reads itself needs no converter.
  test::writeCompoundFile(scratch_.path("own.xls"),
                          {{"Workbook", b::workbook8("", {{u"S", b::number(0, 0, 0, 5)}})}});
  EXPECT_EQ(app.open(scratch_.path("own.xls")).sheet(1).text(1, 1), "5");
  EXPECT_EQ(app.workbookCount(), 1);
}

}  // namespace
}  // namespace gt::sheet
