#pragma once

// The engine's own access to what the public classes keep private: readers
// fill workbooks through it and writers read them through it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/FormatTable.h"
#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

struct EngineInternals {
  static std::unique_ptr<Workbook> makeWorkbook(std::string name, std::string path) {
    return std::unique_ptr<Workbook>(new Workbook(std::move(name), std::move(path)));
  }
  // Appends a tab; the name is taken as the file gave it.
  static Sheet& appendSheet(Workbook& book, std::string_view name, bool isWorksheet) {
    book.sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(book, std::string(name), isWorksheet)));
    return *book.sheets_.back();
  }
  static const std::vector<std::unique_ptr<Sheet>>& sheets(const Workbook& book) {
    return book.sheets_;
  }
  static void setDate1904(Workbook& book, bool date1904) { book.date1904_ = date1904; }
  static void setFormatExtension(Workbook& book, std::string extension) {
    book.formatExtension_ = std::move(extension);
  }
  static void addWarning(Workbook& book, std::string warning) {
    book.warnings_.push_back(std::move(warning));
  }
  static FormatTable& formats(Workbook& book) { return *book.formats_; }
  static const FormatTable& formats(const Workbook& book) { return *book.formats_; }
  static CellStore& cells(Sheet& sheet) { return *sheet.cells_; }
  static const Workbook& book(const Sheet& sheet) { return *sheet.book_; }
  static const CellStore& cells(const Sheet& sheet) { return *sheet.cells_; }
  static void setLocation(Workbook& book, std::string name, std::string path) {
    book.name_ = std::move(name);
    book.path_ = std::move(path);
  }
};

}  // namespace gt::sheet
