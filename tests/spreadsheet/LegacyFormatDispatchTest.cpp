// Legacy binary workbooks go through the LibreOffice converter on opening;
// they are saved without it. A stand-in for soffice (found through
// GLYPHTRAWL_SOFFICE) does the "conversion" by copying, so these run without
// LibreOffice.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xlsxwriter.h>

#include <cstdlib>

#include "EngineTestSupport.h"
#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::sheet {
namespace {

using test::ScratchFolder;
using test::writeFile;

const std::string kOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string utf16(const std::string& name) {
  std::string encoded;
  for (char c : name) encoded += std::string{c, '\0'};
  return encoded;
}

// An OLE2 file whose directory names the given stream.
std::string ole2With(const std::string& stream) {
  return kOle2Magic + std::string(600, '\0') + utf16(stream) + std::string(400, '\0');
}

class LegacyDispatch : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("GLYPHTRAWL_SOFFICE");
    if (old != nullptr) oldProgram_ = old;
    hadProgram_ = old != nullptr;
    // Copies GT_FAKE_PRODUCT (or, when unset, its input) to
    // <outdir>/source.<target>, and notes that it ran.
    const std::string script = scratch_.file("soffice");
    writeFile(script,
              "#!/bin/sh\n"
              "echo ran >> '" +
                  scratch_.file("ran") +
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
    setenv("GLYPHTRAWL_SOFFICE", script.c_str(), 1);
  }
  void TearDown() override {
    if (hadProgram_) {
      setenv("GLYPHTRAWL_SOFFICE", oldProgram_.c_str(), 1);
    } else {
      unsetenv("GLYPHTRAWL_SOFFICE");
    }
    unsetenv("GT_FAKE_PRODUCT");
  }
  bool converterRan() const { return !test::readFile(scratch_.file("ran")).empty(); }

  ScratchFolder scratch_;
  std::string oldProgram_;
  bool hadProgram_ = false;
};

TEST_F(LegacyDispatch, OpensAnOle2WorkbookThroughTheConverter) {
  const std::string product = scratch_.file("product.xlsx");
  lxw_workbook* made = workbook_new(product.c_str());
  worksheet_write_string(workbook_add_worksheet(made, "Old"), 1, 1, "from xls", nullptr);
  ASSERT_EQ(workbook_close(made), LXW_NO_ERROR);
  setenv("GT_FAKE_PRODUCT", product.c_str(), 1);
  const std::string legacy = scratch_.file("legacy.xls");
  writeFile(legacy, ole2With("Workbook"));

  Application app;
  Workbook& book = app.open(legacy);
  EXPECT_TRUE(converterRan());
  EXPECT_EQ(book.name(), "legacy.xls");
  EXPECT_EQ(book.path(), legacy);
  EXPECT_EQ(book.sheet(1).name(), "Old");
  EXPECT_EQ(book.sheet(1).text(2, 2), "from xls");
  EXPECT_EQ(test::readFile(legacy), ole2With("Workbook"));
}

TEST_F(LegacyDispatch, SendsXlsbToTheConverter) {
  const std::string product = scratch_.file("product.xlsx");
  lxw_workbook* made = workbook_new(product.c_str());
  worksheet_write_string(workbook_add_worksheet(made, "Bin"), 0, 0, "from xlsb", nullptr);
  ASSERT_EQ(workbook_close(made), LXW_NO_ERROR);
  setenv("GT_FAKE_PRODUCT", product.c_str(), 1);
  test::ZipParts parts = test::ooxmlPackage("");
  parts["_rels/.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.bin"/></Relationships>)";
  parts["xl/workbook.bin"] = std::string("\x83\x01\x00", 3);
  test::writeZip(scratch_.file("binary.xlsb"), parts);
  Application app;
  EXPECT_EQ(app.open(scratch_.file("binary.xlsb")).sheet(1).text(1, 1), "from xlsb");
  EXPECT_TRUE(converterRan());
}

TEST_F(LegacyDispatch, EncryptedOrStreamlessFilesFailWithoutStartingTheConverter) {
  struct {
    std::string fileName;
    std::string content;
    std::string description;
  } cases[] = {
      {"locked.xlsx", ole2With("EncryptionInfo"),
       "Cannot open 'locked.xlsx': the file is encrypted (password protected)"},
      {"letter.xls", ole2With("WordDocument"),
       "Cannot open 'letter.xls': the file is not a workbook or is damaged (it is an Office file "
       "without a workbook stream)"},
  };
  Application app;
  for (const auto& c : cases) {
    writeFile(scratch_.file(c.fileName), c.content);
    try {
      app.open(scratch_.file(c.fileName));
      ADD_FAILURE() << c.fileName << " opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.description);
    }
  }
  EXPECT_FALSE(converterRan());
}

TEST_F(LegacyDispatch, SavesLegacyAndOpenDocumentFilesWithoutTheConverter) {
  const std::string zipMagic("PK\x03\x04", 4);
  Application app;
  Workbook& book = app.add();
  book.sheet(1).setValue(3, 1, "0049");
  for (const auto& [name, magic] : {std::pair{"result.xls", kOle2Magic},
                                    {"result.xlt", kOle2Magic},
                                    {"result.ods", zipMagic},
                                    {"result.ots", zipMagic}}) {
    book.saveAs(scratch_.file(name));
    EXPECT_EQ(test::readFile(scratch_.file(name)).substr(0, magic.size()), magic) << name;
  }
  EXPECT_FALSE(converterRan());
  EXPECT_EQ(book.name(), "result.ots");
}

TEST_F(LegacyDispatch, AMissingConverterIsNamedInTheFailure) {
  setenv("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice", 1);
  writeFile(scratch_.file("old.xls"), ole2With("Workbook"));
  Application app;
  try {
    app.open(scratch_.file("old.xls"));
    FAIL() << "opened without a converter";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("old.xls"), std::string::npos) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("LibreOffice"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(app.workbookCount(), 0);
}

}  // namespace
}  // namespace gt::sheet
