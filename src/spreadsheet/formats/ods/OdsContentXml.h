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

// The parts of the document, for a writer that makes it in its own order:
// its start (up to the first table), its end, and each table's start and
// end around its rows. A table names its columns; one without rows gets an
// empty one.
void appendOdsDocumentStart(std::string& out, std::string_view flatMediaType = {});
void appendOdsDocumentEnd(std::string& out, std::string_view flatMediaType = {});
void appendOdsTableStart(std::string& out, std::string_view name, int32_t columns);
void appendOdsTableEnd(std::string& out, bool hasRows);

// The rows of one table after another, each cell as a text, number or
// boolean with the text it shows.
class OdsRowXml {
 public:
  OdsRowXml(const FormatTable& formats, bool date1904);
  // A table begins: its rows are counted from 1.
  void startTable() { nextRowNumber_ = 1; }
  // A row below the one before, with the rows between as one empty row.
  void append(std::string& out, const CellStore::Row& row, const StringArena& strings);

 private:
  void appendCell(std::string& out, const CellRecord& cell, const StringArena& strings);

  const FormatTable& formats_;
  bool date1904_;
  int32_t nextRowNumber_ = 1;
  std::string shown_;
};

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

  void advanceAfterTable();

  const Workbook& book_;
  std::string_view flatMediaType_;
  std::vector<Table> tables_;
  CellStore noCells_;
  std::string sheet1_ = "Sheet1";
  Part part_ = Part::Head;
  std::size_t table_ = 0;
  std::size_t row_ = 0;
  OdsRowXml rows_;
};

}  // namespace gt::sheet
