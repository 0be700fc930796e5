#include "spreadsheet/formats/biff/BiffSharedStrings.h"

#include <algorithm>
#include <string>

#include "spreadsheet/formats/biff/BiffStrings.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

// The count in the header is only a hint; a lying one must not reserve
// gigabytes.
constexpr std::size_t kMostReserved = std::size_t{1} << 20;

}  // namespace

void BiffSharedStrings::read(BiffRecordStream& stream, const BiffRecord& sst, int64_t byteLimit) {
  BiffCursor cursor(stream, sst);
  if (sst.body.size() < 8) stream.damaged("the shared string table is cut short");
  cursor.skip(4);  // references to the table over the whole workbook
  const uint32_t unique = cursor.u32();
  items_.clear();
  items_.reserve(std::min<std::size_t>(unique, kMostReserved));
  std::string text;
  int64_t bytes = 0;
  // Some writers count more items than they write: the table ends with its
  // records.
  for (uint32_t i = 0; i < unique && !cursor.atEnd(); ++i) {
    text.clear();
    readUnicodeString(cursor, 2, text);
    bytes += static_cast<int64_t>(text.size());
    if (bytes > byteLimit) {
      failOpen(stream.fileName(),
               "the file is damaged or too large (its shared strings hold more than " +
                   std::to_string(byteLimit >> 20) + " MiB of text)");
    }
    items_.push_back(strings_.add(text));
  }
}

}  // namespace gt::sheet
