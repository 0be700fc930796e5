#pragma once

// A zip entry whose content is made while libzip packs it, piece by piece
// from a generator, instead of standing whole in memory. The generator is
// run once beforehand to learn the content's size: an entry of unknown size
// would get a Zip64 field that office suites do not all accept.

#include <zip.h>

#include <exception>
#include <functional>
#include <string>

namespace gt::sheet {

// Appends the next piece of the content to out and returns true, or
// returns false when the content is complete; rewind() starts it again.
struct ContentGenerator {
  std::function<bool(std::string&)> next;
  std::function<void()> rewind;
};

class GeneratedZipEntry {
 public:
  explicit GeneratedZipEntry(ContentGenerator generator);

  // A libzip source over the content, for zip_file_add; libzip owns it from
  // then on, while this object must live until the archive is closed.
  zip_source_t* source(zip_t* archive);
  // The exception a generator threw while libzip read, if any; libzip only
  // learns that reading failed.
  std::exception_ptr failure() const { return failure_; }

 private:
  static zip_int64_t callback(void* self, void* data, zip_uint64_t length,
                              zip_source_cmd_t command);
  zip_int64_t read(char* data, zip_uint64_t length);

  ContentGenerator generator_;
  zip_uint64_t size_ = 0;
  std::string piece_;
  std::size_t taken_ = 0;
  zip_uint64_t delivered_ = 0;
  bool finished_ = false;
  std::exception_ptr failure_;
  zip_error_t error_{};
};

}  // namespace gt::sheet
