#pragma once

// Workbooks made with the real engine for the pass tests, and recording
// stand-ins for the window and the report sink.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ReportSink.h"
#include "extract/PassProgress.h"
#include "extract/Rules.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::testing {

struct CellText {
  std::int32_t row;
  std::int32_t column;
  std::string text;
};

struct SheetSpec {
  std::string name;
  std::vector<CellText> cells;
};

using SheetContents = std::map<std::pair<std::int32_t, std::int32_t>, std::string>;

// The non-empty displayed texts of a sheet by (row, column).
SheetContents contentsOf(const sheet::Sheet& sheet);

SheetContents contentsOf(const std::vector<CellText>& cells);

std::vector<std::string> sheetNames(sheet::Workbook& workbook);

// A workbook with the given worksheets in tab order, saved as fileName in
// folder and opened again, so that it carries that file name.
sheet::Workbook& savedWorkbook(sheet::Application& application, const std::filesystem::path& folder,
                               const std::string& fileName, const std::vector<SheetSpec>& sheets);

class RecordingPassWindow : public PassProgress {
 public:
  OutputMode mode() const {
    return combined ? OutputMode::CombinedFile : OutputMode::SeparateFiles;
  }
  void setProgressText(const std::string& text) override { captions.push_back(text); }
  void refresh() override { ++refreshes; }
  void processEvents() override { ++eventRuns; }

  bool combined = false;
  std::vector<std::string> captions;
  int refreshes = 0;
  int eventRuns = 0;
};

class RecordingReports : public ReportSink {
 public:
  void showReport(const std::string& message) override { reports.push_back(message); }
  std::vector<std::string> reports;
};

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace gt::testing
