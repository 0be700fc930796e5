#pragma once

// Real workbook files for the command-line tests: written with libxlsxwriter
// as another program would write them, read back with the engine, and looked
// into (a cell's number format) straight from the saved package.

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace gt::testing {

struct SourceCell {
  int row;  // 1-based, as the sheet shows it
  int column;
  std::string text;              // a text cell, unless number is set
  std::optional<double> number;  // a number cell shown through format
  std::string format;            // number format code; empty for General
};

struct SourceSheet {
  std::string name;
  std::vector<SourceCell> cells;
};

void writeXlsx(const std::filesystem::path& path, const std::vector<SourceSheet>& sheets);

using SheetTexts = std::map<std::pair<int, int>, std::string>;

struct ResultSheet {
  std::string name;
  SheetTexts texts;
  bool operator==(const ResultSheet&) const = default;
};

void PrintTo(const ResultSheet& sheet, std::ostream* out);

// The sheets of a saved workbook in tab order with their non-empty texts.
std::vector<ResultSheet> readResult(const std::filesystem::path& path);

// The number format code of a cell of the sheet at a 1-based tab position in a
// saved xlsx package: "General" for a cell without a style, nullopt for a
// cell that is not there.
std::optional<std::string> savedNumberFormat(const std::filesystem::path& path, int sheetPosition,
                                             int row, int column);

struct BatchRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the real glyphtrawl-batch with these arguments in folder.
BatchRun runBatch(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

std::vector<std::string> lines(const std::string& text);

std::string fileBytes(const std::filesystem::path& path);

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace gt::testing
