#pragma once

// The object model of a workbook: its sheets and their cells with displayed
// texts. Every call may throw gt::Failure with a description that names what
// failed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/io/EarlierFile.h"
#include "spreadsheet/model/TextForm.h"

namespace gt::sheet {

class Application;
class Workbook;
class WorkbookFiles;
class PreparedFile;
class CellStore;
class FormatTable;
struct EngineInternals;

// One tab of a workbook. Chart sheets are tabs without cells.
class Sheet {
 public:
  const std::string& name() const;
  // Renames the sheet. Throws when the name is refused; the old name stays.
  void setName(std::string_view name);
  bool isWorksheet() const;

  // Used range: the last row and column that hold a cell (value or style),
  // in sheet coordinates; 1 and 1 for an empty sheet.
  int32_t lastRow() const;
  int32_t lastColumn() const;

  // The displayed text of a cell, written into out; empty for an empty cell.
  void text(int32_t row, int32_t column, std::string& out) const;
  std::string text(int32_t row, int32_t column) const;

  // The columns of a row that hold a cell, in ascending order (out is cleared
  // first). Lets a pass skip the empty stretches of a sparse row.
  void usedColumns(int32_t row, std::vector<int32_t>& out) const;

  // Stores a text so that the displayed text is exactly that text; the empty
  // text empties the cell.
  void setValue(int32_t row, int32_t column, std::string_view text);
  // Sets the number format code of a cell ("@" is text).
  void setNumberFormat(int32_t row, int32_t column, std::string_view code);

  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

 private:
  friend class Workbook;
  friend struct EngineInternals;
  Sheet(Workbook& book, std::string name, bool isWorksheet);
  void checkTextLength(std::string_view text, int32_t row, int32_t column) const;

  Workbook* book_;
  std::string name_;
  bool isWorksheet_;
  std::unique_ptr<CellStore> cells_;
};

class Workbook {
 public:
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // The file name without folder ("Book1" and so on for a new workbook).
  const std::string& name() const;
  // The full path it was opened from or last saved to; empty for a new one.
  const std::string& path() const;
  bool date1904() const;
  // The extension of the format the file was read in ("xlsx", "ods", "csv",
  // "xls"); empty for a new workbook.
  const std::string& formatExtension() const { return formatExtension_; }
  // How a text file lays out its cells; set for workbooks read from text, and
  // given to a result that is to be written the same way.
  const std::optional<TextForm>& textForm() const { return textForm_; }
  void setTextForm(std::optional<TextForm> form) { textForm_ = std::move(form); }
  // What was left out of a damaged file or changed in it so that the rest
  // opened, one sentence each, naming the file; empty for a sound file.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // All tabs, 1-based, in tab order.
  int sheetCount() const;
  Sheet& sheet(int position);
  // The worksheets (tabs with cells) in tab order.
  std::vector<Sheet*> worksheets();

  // A new blank worksheet named "SheetN" with the lowest free N, inserted
  // before the sheet at that position.
  Sheet& addSheetBefore(int position);
  // Throws when it is the last sheet or the position is out of range.
  void deleteSheet(int position);

  // Writes the workbook in the format that the extension names. The events of
  // the application's event pump run meanwhile.
  void saveAs(const std::string& path, EarlierFile earlier = EarlierFile::Overwrite);
  // Writes the workbook as saveAs does, up to the renaming: the prepared file
  // takes its place when committed (to this path or another in its folder).
  std::unique_ptr<PreparedFile> prepareSave(const std::string& path) const;

 private:
  friend class Application;
  friend class Sheet;
  friend struct EngineInternals;
  Workbook(std::string name, std::string path);
  void checkPosition(int position, std::string_view action) const;

  std::string name_;
  std::string path_;
  bool date1904_ = false;
  std::string formatExtension_;
  std::optional<TextForm> textForm_;
  std::vector<std::string> warnings_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::unique_ptr<FormatTable> formats_;
  std::shared_ptr<const std::function<void()>> eventPump_;
  // How this workbook reaches files; set by the application that holds it.
  const WorkbookFiles* files_ = nullptr;
};

}  // namespace gt::sheet
