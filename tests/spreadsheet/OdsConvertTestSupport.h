#pragma once

// Shared pieces of the ODS reader and converter tests: a sink that records
// what a reader emits, and makers of small zip packages.

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet::testing {

struct RecordedCell {
  int row = 0;
  int column = 0;
  CellKind kind = CellKind::Empty;
  double number = 0;
  std::string text;
  std::string displayText;
  bool hasDisplayText = false;
};

struct RecordedSheet {
  std::string name;
  bool isWorksheet = false;
  bool ended = false;
  std::vector<RecordedCell> cells;

  // The cell at that address, or nullptr.
  const RecordedCell* at(int row, int column) const;
};

class RecordingSink : public WorkbookSink {
 public:
  void setDate1904(bool date1904) override { date1904_ = date1904; }
  int defineFormat(std::string_view) override { return 0; }
  void beginSheet(std::string_view name, bool isWorksheet) override;
  void cell(const ReadCell& cell) override;
  void endSheet() override;

  const std::vector<RecordedSheet>& sheets() const { return sheets_; }
  bool date1904() const { return date1904_; }

 private:
  std::vector<RecordedSheet> sheets_;
  bool date1904_ = true;
};

// Writes a zip file with these entries (name, bytes), in order.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries);

// A complete content.xml around the given table elements.
std::string odsContent(const std::string& tables);

// An .ods package: mimetype, manifest and the given content.xml.
void writeOds(const std::string& path, const std::string& contentXml);

void writeTextFile(const std::string& path, const std::string& text);
std::string readTextFile(const std::string& path);

}  // namespace gt::sheet::testing
