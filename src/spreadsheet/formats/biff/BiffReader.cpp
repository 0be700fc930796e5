#include "spreadsheet/formats/biff/BiffReader.h"

#include <unordered_set>

#include "spreadsheet/formats/biff/BiffGlobals.h"
#include "spreadsheet/formats/biff/BiffRecords.h"
#include "spreadsheet/formats/biff/BiffSheet.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

// The globals substream up to its EOF (a stream that ends first is taken as
// ended there).
void readGlobals(BiffRecordStream& stream, BiffGlobals& globals, WorkbookSink& sink) {
  BiffRecord record;
  while (stream.next(record) && record.type != biff::kEof) globals.take(stream, record, sink);
}

void readSheets(BiffRecordStream& stream, const BiffStreamSource& source, BiffGlobals& globals,
                BiffBudget& budget, WorkbookSink& sink) {
  // Two entries at one offset would read the same records twice, and a few
  // bytes of entries could make the reader go over a large sheet again and
  // again.
  std::unordered_set<std::size_t> offsets;
  for (const BiffSheetEntry& entry : globals.sheets()) {
    if (!offsets.insert(entry.offset).second) {
      stream.damaged("two sheets begin at the same place in the workbook stream");
    }
    stream.seek(entry.offset);
    BiffRecord record;
    const std::optional<BiffBof> bof =
        stream.next(record) ? readBof(record, source.versionByStream) : std::nullopt;
    if (!bof) stream.damaged("sheet '" + entry.name + "' does not begin where the workbook says");
    const BiffSheetStart start{entry.name, entry.worksheet && bof->substream == biff::kWorksheet,
                               false};
    readBiffSheet(stream, start, globals, budget, sink);
  }
}

}  // namespace

void readBiffStream(std::string_view bytes, const BiffStreamSource& source, WorkbookSink& sink,
                    const BiffLimits& limits) {
  BiffRecordStream stream(bytes, source.fileName, limits.records);
  BiffRecord record;
  const std::optional<BiffBof> bof =
      stream.next(record) ? readBof(record, source.versionByStream) : std::nullopt;
  if (!bof) stream.damaged("the workbook stream does not begin with a BOF record");
  BiffGlobals globals(bof->version, limits);
  BiffBudget budget(limits, source.fileName);
  if (bof->substream == biff::kWorksheet) {
    readBiffSheet(stream, {source.singleSheetName, true, true}, globals, budget, sink);
    return;
  }
  if (bof->substream != biff::kGlobals) {
    failOpen(source.fileName,
             "the file is not a workbook this program reads (its first part is "
             "not a worksheet)");
  }
  readGlobals(stream, globals, sink);
  readSheets(stream, source, globals, budget, sink);
}

}  // namespace gt::sheet
