#include "spreadsheet/formats/xlsb/XlsbRecords.h"

#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

// A record's header: its type and size, and how many bytes the header takes.
struct Header {
  uint16_t type = 0;
  uint32_t size = 0;
  std::size_t length = 0;
};

enum class HeaderState { Complete, Incomplete, Malformed };

// The header at the front of bytes; Incomplete while bytes end before it does.
HeaderState readHeader(std::string_view bytes, Header& header) {
  std::size_t at = 0;
  uint32_t type = 0;
  for (int shift = 0;; shift += 7) {
    if (at == bytes.size()) return HeaderState::Incomplete;
    const auto byte = static_cast<uint8_t>(bytes[at++]);
    type |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    if (shift == 7) return HeaderState::Malformed;  // two bytes at most
  }
  uint32_t size = 0;
  for (int shift = 0;; shift += 7) {
    if (at == bytes.size()) return HeaderState::Incomplete;
    const auto byte = static_cast<uint8_t>(bytes[at++]);
    size |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    if (shift == 21) return HeaderState::Malformed;  // four bytes at most
  }
  header.type = static_cast<uint16_t>(type);
  header.size = size;
  header.length = at;
  return HeaderState::Complete;
}

// Cuts the bytes that arrive into records; keeps the unfinished end of a
// piece until the next piece completes it.
class RecordCutter {
 public:
  RecordCutter(XlsbBudget& budget, std::string_view partName,
               const std::function<void(const XlsbRecord&)>& handle)
      : budget_(budget), handle_(handle) {
    place_.fileName = &budget.fileName();
    place_.partName = partName;
  }

  void feed(const char* data, std::size_t size) {
    if (pending_.empty()) {
      const std::size_t used = cut(std::string_view(data, size));
      pending_.assign(data + used, size - used);
      return;
    }
    pending_.append(data, size);
    const std::size_t used = cut(pending_);
    pending_.erase(0, used);
  }

  void end() {
    if (!pending_.empty()) place_.damaged("runs past the end of the part");
  }

 private:
  // Hands on every whole record at the front of bytes; how many bytes they took.
  std::size_t cut(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      Header header;
      place_.offset = offset_;
      const HeaderState state = readHeader(bytes.substr(at), header);
      if (state == HeaderState::Malformed) place_.damaged("has a malformed header");
      if (state == HeaderState::Incomplete) break;
      if (header.size > budget_.limits().recordBytes) {
        place_.damaged("is " + std::to_string(header.size) + " bytes long, more than any record");
      }
      if (bytes.size() - at - header.length < header.size) break;
      budget_.countRecord();
      XlsbRecord record;
      record.type = header.type;
      record.body = bytes.substr(at + header.length, header.size);
      record.place = place_;
      handle_(record);
      at += header.length + header.size;
      offset_ += header.length + header.size;
    }
    return at;
  }

  XlsbBudget& budget_;
  const std::function<void(const XlsbRecord&)>& handle_;
  XlsbPlace place_;
  uint64_t offset_ = 0;
  std::string pending_;
};

}  // namespace

void XlsbPlace::damaged(const std::string& detail) const {
  failDamaged(*fileName, "the record at offset " + std::to_string(offset) + " of the part '" +
                             std::string(partName) + "' " + detail);
}

void XlsbBudget::countRecord() {
  if (--recordsLeft_ < 0) tooLarge("it holds too many records");
}

void XlsbBudget::countCellText(std::size_t bytes) {
  cellTextBytes_ += static_cast<int64_t>(bytes);
  if (cellTextBytes_ > limits_.cellTextBytes) tooLarge("its cells hold too much text");
}

void XlsbBudget::tooLarge(const std::string& what) const {
  failOpen(fileName(), "the file is damaged or too large (" + what + ")");
}

void readXlsbRecords(XlsbBudget& budget, std::string_view partName,
                     const std::function<void(const XlsbRecord&)>& handle) {
  RecordCutter cutter(budget, partName, handle);
  budget.archive().read(partName,
                        [&cutter](const char* data, std::size_t size) { cutter.feed(data, size); });
  cutter.end();
}

}  // namespace gt::sheet
