#include "spreadsheet/model/Workbook.h"
#include "core/Failure.h"
#include "spreadsheet/io/EventPump.h"
#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/FormatTable.h"
#include "spreadsheet/model/SheetNames.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

Workbook::Workbook(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), formats_(std::make_unique<FormatTable>()) {}

Workbook::~Workbook() = default;

const std::string& Workbook::name() const {
  return name_;
}

const std::string& Workbook::path() const {
  return path_;
}

bool Workbook::date1904() const {
  return date1904_;
}

int Workbook::sheetCount() const {
  return static_cast<int>(sheets_.size());
}

void Workbook::checkPosition(int position, std::string_view action) const {
  if (position < 1 || position > sheetCount()) {
    throw Failure("Cannot " + std::string(action) + " sheet " + std::to_string(position) +
                  " of workbook '" + name_ + "': it has " + std::to_string(sheetCount()) +
                  " sheet(s)");
  }
}

Sheet& Workbook::sheet(int position) {
  checkPosition(position, "use");
  return *sheets_[static_cast<std::size_t>(position - 1)];
}

std::vector<Sheet*> Workbook::worksheets() {
  std::vector<Sheet*> found;
  for (const auto& sheet : sheets_) {
    if (sheet->isWorksheet()) found.push_back(sheet.get());
  }
  return found;
}

Sheet& Workbook::addSheetBefore(int position) {
  checkPosition(position, "add a sheet before");
  std::string name;
  for (int number = 1;; ++number) {
    name = "Sheet" + std::to_string(number);
    bool used = false;
    for (const auto& sheet : sheets_) used = used || sameSheetName(sheet->name(), name);
    if (!used) break;
  }
  auto added = std::unique_ptr<Sheet>(new Sheet(*this, name, true));
  Sheet& result = *added;
  sheets_.insert(sheets_.begin() + (position - 1), std::move(added));
  return result;
}

void Workbook::deleteSheet(int position) {
  checkPosition(position, "delete");
  if (sheets_.size() == 1) {
    throw Failure("Cannot delete sheet '" + sheets_.front()->name() + "' of workbook '" + name_ +
                  "': a workbook must keep at least one sheet");
  }
  sheets_.erase(sheets_.begin() + (position - 1));
}

std::unique_ptr<PreparedFile> Workbook::prepareSave(const std::string& path) const {
  if (files_ == nullptr) {
    throw Failure("Cannot save '" + path + "': the workbook belongs to no application");
  }
  std::unique_ptr<PreparedFile> prepared;
  const EventPump none;
  runWhilePumping(eventPump_ ? *eventPump_ : none,
                  [&] { prepared = files_->prepare(*this, path); });
  return prepared;
}

void Workbook::saveAs(const std::string& path, EarlierFile earlier) {
  prepareSave(path)->commit(path, earlier);
  const std::size_t slash = path.find_last_of('/');
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  path_ = path;
}

}  // namespace gt::sheet
