#include "spreadsheet/formats/ooxml/SheetRowWriter.h"

#include <stdexcept>

#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/SheetNames.h"

namespace gt::sheet {
namespace {

constexpr uint32_t kTextFormatId = 49;
constexpr uint32_t kFirstCustomFormatId = 164;

}  // namespace

uint32_t NumberFormatStyles::styleFor(std::string_view numberFormatCode) {
  if (numberFormatCode.empty() || numberFormatCode == "General") return 0;
  const auto [found, added] = styles_.try_emplace(std::string(numberFormatCode),
                                                  static_cast<uint32_t>(styleFormats_.size()));
  if (!added) return found->second;
  uint32_t formatId = kTextFormatId;
  if (numberFormatCode != "@") {
    formatId = kFirstCustomFormatId + static_cast<uint32_t>(customFormats_.size());
    customFormats_.push_back({formatId, std::string(numberFormatCode)});
  }
  styleFormats_.push_back(formatId);
  return found->second;
}

std::string SheetParts::beginNamed(std::string_view name) {
  if (inSheet_) fault("a sheet began inside another");
  if (std::string problem = sheetNamingProblem(names_, name); !problem.empty()) return problem;
  names_.emplace_back(name);
  currentName_ = name;
  begin();
  return {};
}

void SheetParts::beginUnnamed() {
  if (inSheet_) fault("a sheet began inside another");
  currentName_ = "sheet " + std::to_string(parts_ + 1);
  begin();
}

void SheetParts::begin() {
  ++parts_;
  inSheet_ = true;
  lastRow_ = 0;
}

void SheetParts::takeRow(int32_t number, std::span<const XlsxCell> cells) {
  if (!inSheet_) fault("a row outside any sheet");
  if (number <= lastRow_ || number > kMaxRows) fault("rows out of order");
  lastRow_ = number;
  int32_t nextColumn = 0;
  for (const XlsxCell& cell : cells) {
    if (cell.column < nextColumn || cell.column >= kMaxColumns) fault("cells out of order");
    nextColumn = cell.column + 1;
  }
}

void SheetParts::end() {
  if (!inSheet_) fault("a sheet ended that had not begun");
  inSheet_ = false;
}

void SheetParts::checkBetweenSheets() const {
  if (inSheet_) fault("the workbook finished inside a sheet");
}

// A fault of the feeding, never of the workbook: the feeder keeps this order.
void SheetParts::fault(const std::string& what) const {
  throw std::logic_error(format_ + " writer: " + what);
}

std::string sheetNamingProblem(std::span<const std::string> earlier, std::string_view name) {
  if (const std::string problem = sheetNameProblem(name); !problem.empty())
    return "the sheet name '" + std::string(name) + "' cannot be written: " + problem;
  for (const std::string& before : earlier) {
    if (sameSheetName(before, name)) return "two sheets are named '" + std::string(name) + "'";
  }
  return {};
}

void completeTabs(SheetRowWriter& writer, std::vector<SheetTab>& tabs,
                  const std::function<void(const std::string&)>& fail) {
  if (tabs.empty()) tabs.push_back({"Sheet1", 0});
  std::vector<std::string> names;
  for (SheetTab& tab : tabs) {
    if (const std::string problem = sheetNamingProblem(names, tab.name); !problem.empty())
      fail(problem);
    names.push_back(tab.name);
    if (tab.part == 0) {
      tab.part = writer.beginSheetPart();
      writer.endSheet();
    }
  }
}

std::vector<SheetTab> tabsOfNamedSheets(SheetRowWriter& writer,
                                        const std::vector<std::string>& names) {
  if (names.empty()) {
    writer.beginSheet("Sheet1");
    writer.endSheet();
  }
  std::vector<SheetTab> tabs;
  for (std::size_t i = 0; i < names.size(); ++i) tabs.push_back({names[i], i + 1});
  return tabs;
}

}  // namespace gt::sheet
