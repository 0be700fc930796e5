#pragma once

// One worksheet's part of a BIFF8 workbook stream: BOF, the sheet's
// settings and dimensions, one record per cell, its window, EOF.

#include <cstdint>
#include <span>

#include "spreadsheet/formats/biff/BiffRecordWriter.h"
#include "spreadsheet/formats/biff/XlsCellFormats.h"
#include "spreadsheet/model/CellStore.h"

namespace gt::sheet {

// The BOF record that opens a part of the stream.
void writeBof(BiffRecordWriter& out, uint16_t partType);
void writeEof(BiffRecordWriter& out);

// Whether the cell's text goes into the shared string table: texts, and
// error values that have no BIFF error code.
bool isSharedStringCell(const CellRecord& cell, const StringArena& strings);

// Writes the worksheet; sharedStrings holds the table index of each of its
// shared-string cells, in row and column order. selected: the sheet is the
// one shown when the workbook opens.
void writeWorksheet(BiffRecordWriter& out, const CellStore& cells, const XlsCellFormats& formats,
                    std::span<const uint32_t> sharedStrings, bool selected);

}  // namespace gt::sheet
