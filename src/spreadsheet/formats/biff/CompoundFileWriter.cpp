#include "spreadsheet/formats/biff/CompoundFileWriter.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "core/Failure.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::sheet {
namespace {

// The class id of an Excel 97-2003 workbook, as its root entry carries it.
constexpr guint8 kExcelWorkbookClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The first reason libgsf noted among the outputs, or "".
std::string errorOf(std::initializer_list<GsfOutput*> outputs) {
  for (GsfOutput* output : outputs) {
    const GError* error = output != nullptr ? gsf_output_error(output) : nullptr;
    if (error != nullptr && error->message != nullptr) return error->message;
  }
  return {};
}

void initialiseGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

}  // namespace

CompoundFileWriter::CompoundFileWriter(const std::string& path, const char* streamName,
                                       const std::string& failurePrefix)
    : failurePrefix_(failurePrefix) {
  initialiseGsf();
  file_ = openForWriting(path);
  if (file_ == nullptr)
    fail(std::string("the file cannot be created (") + std::strerror(errno) + ")");
  // The file stays ours: it is closed, and its errors seen, after libgsf is done.
  sink_ = gsf_output_stdio_new_FILE(path.c_str(), file_, TRUE);
  if (sink_ != nullptr) container_ = gsf_outfile_msole_new(sink_);
  if (container_ != nullptr) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(container_), kExcelWorkbookClassId);
    stream_ = gsf_outfile_new_child(container_, streamName, FALSE);
  }
  if (stream_ == nullptr) {
    release();  // no destructor runs for a constructor that throws
    fail("the file cannot be created (libgsf made no compound file)");
  }
}

CompoundFileWriter::~CompoundFileWriter() {
  release();
}

void CompoundFileWriter::release() {
  if (stream_ != nullptr) g_object_unref(stream_);
  if (container_ != nullptr) g_object_unref(container_);
  if (sink_ != nullptr) g_object_unref(sink_);
  if (file_ != nullptr) std::fclose(file_);
  stream_ = nullptr;
  container_ = nullptr;
  sink_ = nullptr;
  file_ = nullptr;
}

void CompoundFileWriter::fail(const std::string& reason) const {
  throw Failure(failurePrefix_ + reason);
}

void CompoundFileWriter::failWriting(const std::string& reason) const {
  fail("writing failed (" + (reason.empty() ? std::string("libgsf gave no reason") : reason) + ")");
}

void CompoundFileWriter::write(std::string_view bytes) {
  const auto* data = reinterpret_cast<const guint8*>(bytes.data());
  if (!gsf_output_write(stream_, bytes.size(), data)) {
    failWriting(errorOf({sink_, stream_}));
  }
}

void CompoundFileWriter::finish() {
  const bool streamClosed = gsf_output_close(stream_);
  const bool containerClosed = streamClosed && gsf_output_close(GSF_OUTPUT(container_));
  std::string reason = errorOf({sink_, GSF_OUTPUT(container_)});
  FILE* file = file_;
  file_ = nullptr;
  const bool fileClosed = std::fclose(file) == 0;
  if (reason.empty() && !fileClosed) reason = std::strerror(errno);
  if (!streamClosed || !containerClosed || !fileClosed) failWriting(reason);
}

}  // namespace gt::sheet
