#pragma once

// An OLE2 compound file holding one stream, written through libgsf: the
// container of Excel 97-2003 workbooks.

#include <cstdio>
#include <string>
#include <string_view>

typedef struct _GsfOutput GsfOutput;
typedef struct _GsfOutfile GsfOutfile;

namespace gt::sheet {

class CompoundFileWriter {
 public:
  // Creates the file at path (replacing it) with one stream of that name.
  // Failures throw gt::Failure whose description begins with failurePrefix.
  CompoundFileWriter(const std::string& path, const char* streamName,
                     const std::string& failurePrefix);
  // Without finish() the file is left unfinished, for its owner to remove.
  ~CompoundFileWriter();
  CompoundFileWriter(const CompoundFileWriter&) = delete;
  CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

  // Appends to the stream.
  void write(std::string_view bytes);
  // Completes the container and the file.
  void finish();

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void failWriting(const std::string& reason) const;
  // Lets go of libgsf's objects and the file.
  void release();

  std::string failurePrefix_;
  FILE* file_ = nullptr;
  GsfOutput* sink_ = nullptr;
  GsfOutfile* container_ = nullptr;
  GsfOutput* stream_ = nullptr;
};

}  // namespace gt::sheet
