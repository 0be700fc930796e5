// A save that fails while the file is being written leaves the earlier
// file byte for byte and no scratch file beside it. The failure is made
// real: the process may write files of a few kilobytes only, so the
// writer's own writes fail part way.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "core/Failure.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/io/ZipWriter.h"
#include "support/TestFolder.h"

namespace gt::sheet {
namespace {

using test::TestFolder;

// While it lives, files grow to at most `bytes`; a write beyond fails with
// EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class FailedSave : public testing::TestWithParam<std::string> {};

TEST_P(FailedSave, LeavesTheEarlierFileAndNoScratchFile) {
  TestFolder scratch;
  Application app;
  Workbook& book = app.add();
  // Random letters pack poorly: every format needs far more than the limit.
  uint32_t seed = 2024;
  std::string text(12, ' ');
  for (int row = 1; row <= 4000; ++row) {
    for (int column = 1; column <= 5; ++column) {
      for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + (seed >> 16) % 26);
      }
      book.sheet(1).setValue(row, column, text);
    }
  }
  const std::string fileName = "result." + GetParam();
  const std::string target = scratch.path(fileName);
  test::writeFile(target, "the earlier file");
  {
    const FileSizeLimit limit(16 * 1024);
    try {
      book.saveAs(target);
      ADD_FAILURE() << fileName << " was saved past the size limit";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind("Cannot save '" + fileName + "': ", 0), 0u)
          << failure.what();
    }
  }
  EXPECT_EQ(test::readFile(target), "the earlier file");
  EXPECT_EQ(test::entriesOf(scratch.path()), std::vector<std::string>{fileName});
  EXPECT_EQ(book.name(), "Book1") << "a failed save keeps the workbook's name";
}

// The zip writer under the OOXML writer names why its writing failed.
TEST(ZipWriterFailure, AFailedWriteIsReportedWithItsReason) {
  TestFolder scratch;
  // Bytes that deflate cannot shrink: they must reach the file.
  uint32_t seed = 7;
  std::string noise(256 * 1024, ' ');
  for (char& c : noise) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  const FileSizeLimit limit(16 * 1024);
  try {
    ZipWriter zip(scratch.path("out.zip"), "Cannot save 'out.zip': ");
    zip.beginEntry("noise.bin");
    zip.write(noise);
    zip.endEntry();
    zip.finish();
    FAIL() << "the zip was written past the size limit";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Cannot save 'out.zip': writing the file failed (File too large)");
  }
}

INSTANTIATE_TEST_SUITE_P(NativeWriters, FailedSave,
                         testing::Values("xls", "xlt", "ods", "ots", "xlsx", "xlsm", "xlsb"));

}  // namespace
}  // namespace gt::sheet
