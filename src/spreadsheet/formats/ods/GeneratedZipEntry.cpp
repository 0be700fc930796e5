#include "spreadsheet/formats/ods/GeneratedZipEntry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gt::sheet {

GeneratedZipEntry::GeneratedZipEntry(ContentGenerator generator)
    : generator_(std::move(generator)) {
  generator_.rewind();
  std::string piece;
  while (generator_.next(piece)) {
    size_ += piece.size();
    piece.clear();
  }
}

zip_source_t* GeneratedZipEntry::source(zip_t* archive) {
  zip_error_init(&error_);
  return zip_source_function(archive, &GeneratedZipEntry::callback, this);
}

zip_int64_t GeneratedZipEntry::read(char* data, zip_uint64_t length) {
  zip_uint64_t copied = 0;
  while (copied < length) {
    if (taken_ == piece_.size()) {
      piece_.clear();
      taken_ = 0;
      if (finished_ || !generator_.next(piece_)) {
        finished_ = true;
        break;
      }
    }
    const std::size_t count = std::min<std::size_t>(piece_.size() - taken_, length - copied);
    std::memcpy(data + copied, piece_.data() + taken_, count);
    taken_ += count;
    copied += count;
  }
  delivered_ += copied;
  // The size was announced before packing began; the content must keep to it.
  if (delivered_ > size_ || (finished_ && delivered_ != size_))
    throw std::logic_error("generated zip content changed its size between passes");
  return static_cast<zip_int64_t>(copied);
}

zip_int64_t GeneratedZipEntry::callback(void* self, void* data, zip_uint64_t length,
                                        zip_source_cmd_t command) {
  auto* entry = static_cast<GeneratedZipEntry*>(self);
  try {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        entry->generator_.rewind();
        entry->piece_.clear();
        entry->taken_ = 0;
        entry->delivered_ = 0;
        entry->finished_ = false;
        return 0;
      case ZIP_SOURCE_READ:
        return entry->read(static_cast<char*>(data), length);
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = entry->size_;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&entry->error_, data, length);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&entry->error_);
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        zip_error_set(&entry->error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  } catch (...) {
    // Exceptions must not cross libzip, which is C.
    entry->failure_ = std::current_exception();
    zip_error_set(&entry->error_, ZIP_ER_INTERNAL, 0);
    return -1;
  }
}

}  // namespace gt::sheet
