// How the registry picks a reader: the first format that reads a file takes
// it; a format that knows the file's kind but not its variant declines it as
// unsupported, and a later format may take it as a fallback. When none does,
// the refusal gives the declining format's reason.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/formats/FormatRegistry.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

// Declines every binary file as a variant it does not read.
class DecliningFormat : public WorkbookFormat {
 public:
  explicit DecliningFormat(std::string reason) : reason_(std::move(reason)) {}
  Recognition recognise(const FileProbe& file) const override {
    return file.container() == Container::Binary ? Recognition::unsupported(reason_)
                                                 : Recognition::foreign();
  }

 private:
  std::string reason_;
};

// Takes what an earlier format declined, and makes one sheet that names the
// reason it was given.
class FallbackFormat : public WorkbookFormat {
 public:
  bool reads(const FileProbe& file) const override { return !file.unsupportedReason().empty(); }
  void read(const FileProbe& file, WorkbookSink& builder) const override {
    builder.beginSheet("Fallback", true);
    ReadCell cell;
    cell.row = 1;
    cell.column = 1;
    cell.kind = CellKind::Text;
    cell.text = file.unsupportedReason();
    builder.cell(cell);
    builder.endSheet();
  }
};

std::shared_ptr<FormatRegistry> registryOf(std::vector<std::unique_ptr<WorkbookFormat>> formats) {
  return std::make_shared<FormatRegistry>(std::move(formats));
}

TEST(FormatRegistry, AFallbackTakesWhatAFormatDeclinedAsUnsupported) {
  test::TestFolder scratch;
  const std::string path = scratch.path("odd.bin");
  test::writeFile(path, std::string("\x01\x00\x02", 3));

  std::vector<std::unique_ptr<WorkbookFormat>> formats;
  formats.push_back(std::make_unique<DecliningFormat>("it is the first variant"));
  formats.push_back(std::make_unique<DecliningFormat>("it is the second variant"));
  formats.push_back(std::make_unique<FallbackFormat>());
  const auto book = registryOf(std::move(formats))->open(path);
  EXPECT_EQ(book->sheet(1).text(1, 1), "it is the first variant");
}

TEST(FormatRegistry, WithoutAFallbackTheReasonIsReported) {
  test::TestFolder scratch;
  const std::string path = scratch.path("odd.bin");
  test::writeFile(path, std::string("\x01\x00\x02", 3));
  std::vector<std::unique_ptr<WorkbookFormat>> formats;
  formats.push_back(std::make_unique<DecliningFormat>("it is an old variant"));
  try {
    registryOf(std::move(formats))->open(path);
    FAIL() << "opened";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Cannot open 'odd.bin': it is an old variant");
  }
}

}  // namespace
}  // namespace gt::sheet
