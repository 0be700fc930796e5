#pragma once

// content.xml of an OpenDocument spreadsheet made from a workbook, piece by
// piece, so that the document of a large workbook never stands whole in
// memory: its sheets as tables, each cell as a text, number or boolean with
// the text it shows, and a cell style for cells in the text format. The same
// content makes a whole flat OpenDocument spreadsheet (.fods) as well.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/Workbook.h"

namespace gt::sheet {

class OdsContentXml {
 public:
  // With a media type, the document is a flat one of that type: the whole
  // spreadsheet in one XML file. Without, it is content.xml of a package.
  explicit OdsContentXml(const Workbook& book, std::string_view flatMediaType = {});

  // Appends the next piece of the document (some tens of kilobytes) to out;
  // false, appending nothing, once the document is complete.
  bool next(std::string& out);

 private:
  struct Table {
    const std::string* name;
    const CellStore* cells;
  };
  enum class Part { Head, TableStart, Rows, TableEnd, Tail, Done };

  void appendTableStart(std::string& out, const Table& table) const;
  void appendRow(std::string& out, const CellStore::Row& row, const CellStore& cells);
  void appendCell(std::string& out, const CellRecord& cell, const CellStore& cells);
  void advanceAfterTable();

  const Workbook& book_;
  std::string_view flatMediaType_;
  std::vector<Table> tables_;
  CellStore noCells_;
  std::string sheet1_ = "Sheet1";
  Part part_ = Part::Head;
  std::size_t table_ = 0;
  std::size_t row_ = 0;
  int32_t nextRowNumber_ = 1;
  std::string shown_;
};

}  // namespace gt::sheet
