#include "spreadsheet/formats/FormatRegistry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Failure.h"
#include "spreadsheet/formats/ReadAhead.h"
#include "spreadsheet/formats/StandardFormats.h"
#include "spreadsheet/io/FileNames.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/TempFile.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

constexpr std::size_t kSniffSize = 4096;

std::string readHead(const std::string& path, const std::string& fileName) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) failOpen(fileName, "the file does not exist");
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  }
  if (S_ISDIR(info.st_mode)) failOpen(fileName, "it is a folder, not a file");
  // Reading a named pipe or a device would wait for a writer or never end.
  if (!S_ISREG(info.st_mode)) {
    failOpen(fileName, "it is not a regular file (a named pipe, device or socket)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  std::string head(kSniffSize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// Why no format took the file, by what it is packed in.
[[noreturn]] void failUnread(const FileProbe& file) {
  if (!file.unsupportedReason().empty()) failOpen(file.fileName(), file.unsupportedReason());
  switch (file.container()) {
    case Container::Zip:
      failOpen(file.fileName(),
               "the file is not a workbook (it is a zip archive that holds no workbook)");
    case Container::Empty:
      failOpen(file.fileName(), "the file is empty");
    case Container::Text:
      failOpen(file.fileName(), "the file is not a workbook (it is a text file)");
    case Container::Ole2:
    case Container::Binary:
      break;
  }
  failOpen(file.fileName(),
           "the file is not a workbook (its content is of no known workbook format)");
}

}  // namespace

FormatRegistry::FormatRegistry(std::vector<std::unique_ptr<WorkbookFormat>> formats)
    : formats_(std::move(formats)) {}

std::shared_ptr<const FormatRegistry> FormatRegistry::standard() {
  static const std::shared_ptr<const FormatRegistry> registry = [] {
    std::vector<std::unique_ptr<WorkbookFormat>> formats;
    formats.push_back(odsFormat());
    formats.push_back(ooxmlFormat());
    formats.push_back(xlsbFormat());
    formats.push_back(biffFormat());
    formats.push_back(libreOfficeFormat());
    formats.push_back(csvFormat());
    return std::make_shared<const FormatRegistry>(std::move(formats));
  }();
  return registry;
}

const WorkbookFormat* FormatRegistry::readerOf(FileProbe& file) const {
  for (const auto& format : formats_) {
    Recognition recognition = format->recognise(file);
    switch (recognition.verdict()) {
      case Recognition::Verdict::Reads:
        return format.get();
      case Recognition::Verdict::Unsupported:
        if (file.unsupportedReason().empty()) file.noteUnsupported(recognition.reason());
        break;
      case Recognition::Verdict::Foreign:
        break;
    }
  }
  return nullptr;
}

namespace {

// Fills a workbook as WorkbookBuilder does, but hands each worksheet's rows
// to a listener as they are complete instead of keeping them.
class StreamingBuilder : public WorkbookSink {
 public:
  StreamingBuilder(Workbook& book, const std::string& fileName, WorksheetListener& listener)
      : book_(book), builder_(book, fileName), listener_(listener) {}

  void setDate1904(bool date1904) override { builder_.setDate1904(date1904); }
  void setTextForm(const TextForm& form) override { builder_.setTextForm(form); }
  int defineFormat(std::string_view code) override { return builder_.defineFormat(code); }
  void beginSheet(std::string_view name, bool isWorksheet) override {
    endSheet();
    builder_.beginSheet(name, isWorksheet);
    Sheet& sheet = book_.sheet(book_.sheetCount());
    if (!sheet.isWorksheet()) return;
    sheet_ = &sheet;
    listener_.worksheetBegins(sheet);
    EngineInternals::cells(sheet).streamRows(
        [this](const CellStore::Row& row) { listener_.rowRead(*sheet_, row.number); });
  }
  void cell(const ReadCell& cell) override { builder_.cell(cell); }
  void warn(std::string_view what) override { builder_.warn(what); }
  void endSheet() override {
    builder_.endSheet();
    if (sheet_ == nullptr) return;
    EngineInternals::cells(*sheet_).flushRows();
    listener_.worksheetEnds(*sheet_);
    sheet_ = nullptr;
  }
  void finish() {
    endSheet();
    builder_.finish();
  }

 private:
  Workbook& book_;
  WorkbookBuilder builder_;
  WorksheetListener& listener_;
  Sheet* sheet_ = nullptr;
};

// A file this large is read on a thread of its own while its cells are
// worked on; a smaller one is done before a thread pays off, and a job of
// many small files already keeps every core busy with one file each.
constexpr std::uintmax_t kReadAheadFileSize = 1024 * 1024;

bool worthReadingAhead(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size >= kReadAheadFileSize;
}

}  // namespace

std::unique_ptr<Workbook> FormatRegistry::read(const std::string& path,
                                               WorksheetListener* listener) const {
  FileProbe file(path, readHead(path, fileNameOf(path)));
  const WorkbookFormat* format = readerOf(file);
  if (format == nullptr) failUnread(file);
  auto book = EngineInternals::makeWorkbook(file.fileName(), path);
  const bool ahead = worthReadingAhead(path);
  auto readInto = [&](WorkbookSink& builder) {
    if (ahead) {
      readAhead([&](WorkbookSink& sink) { format->read(file, sink); }, builder);
    } else {
      format->read(file, builder);
    }
  };
  if (listener != nullptr) {
    StreamingBuilder builder(*book, file.fileName(), *listener);
    readInto(builder);
    builder.finish();
  } else {
    WorkbookBuilder builder(*book, file.fileName());
    readInto(builder);
    builder.finish();
  }
  EngineInternals::setFormatExtension(*book, std::string(format->extensionRead(file)));
  return book;
}

std::unique_ptr<Workbook> FormatRegistry::open(const std::string& path) const {
  return read(path, nullptr);
}

std::unique_ptr<Workbook> FormatRegistry::openStreaming(const std::string& path,
                                                        WorksheetListener& listener) const {
  return read(path, &listener);
}

namespace {

std::string failurePrefix(const std::string& target) {
  return "Cannot save '" + fileNameOf(target) + "': ";
}

class PreparedTempFile : public PreparedFile {
 public:
  PreparedTempFile(const std::string& path, const std::string& failurePrefix)
      : file_(path, failurePrefix), prefix_(failurePrefix) {}
  const std::string& path() const { return file_.path(); }
  // On the disk before it takes a name: done where it was written (a worker
  // thread), so that the flushes of many files overlap.
  void sync() const { syncFile(file_.path(), prefix_); }
  void commit(const std::string& target, EarlierFile earlier) override {
    file_.replace(target, failurePrefix(target), earlier);
  }
  bool claim(const std::string& target, const FileIdentity& replaceable,
             EarlierFile earlier) override {
    return file_.claim(target, replaceable, failurePrefix(target), earlier);
  }

 private:
  TempFileBeside file_;
  std::string prefix_;
};

}  // namespace

namespace {

// A result written while it is filled, into a temporary file beside its
// target that is handed over finished.
class StreamIntoTempFile : public ResultStream {
 public:
  StreamIntoTempFile(std::unique_ptr<PreparedTempFile> file, std::unique_ptr<ResultStream> stream)
      : file_(std::move(file)), stream_(std::move(stream)) {}
  void sheetBegins(Sheet& sheet) override { stream_->sheetBegins(sheet); }
  void sheetEnds(Sheet& sheet) override { stream_->sheetEnds(sheet); }
  std::unique_ptr<PreparedFile> finish(const Workbook& book) override {
    stream_->finish(book);
    file_->sync();
    return std::move(file_);
  }

 private:
  std::unique_ptr<PreparedTempFile> file_;
  std::unique_ptr<ResultStream> stream_;
};

}  // namespace

std::unique_ptr<ResultStream> FormatRegistry::streamResult(const std::string& path) const {
  const std::string fileName = fileNameOf(path);
  const std::string extension = lowerExtension(fileName);
  const std::string prefix = failurePrefix(path);
  for (const auto& format : formats_) {
    if (!format->writes(extension)) continue;
    auto file = std::make_unique<PreparedTempFile>(path, prefix);
    std::unique_ptr<ResultStream> stream = format->streamInto(file->path(), extension, prefix);
    if (!stream) return nullptr;
    return std::make_unique<StreamIntoTempFile>(std::move(file), std::move(stream));
  }
  return nullptr;
}

std::unique_ptr<PreparedFile> FormatRegistry::prepare(const Workbook& book,
                                                      const std::string& path) const {
  const std::string fileName = fileNameOf(path);
  const std::string prefix = failurePrefix(path);
  if (fileName.empty()) throw Failure("Cannot save '" + path + "': the path names no file");
  const std::string extension = lowerExtension(fileName);
  if (extension.empty()) {
    throw Failure(prefix + "the name has no extension, so the file format is unknown");
  }
  for (const auto& format : formats_) {
    if (format->writes(extension)) {
      auto file = std::make_unique<PreparedTempFile>(path, prefix);
      format->write(book, file->path(), extension, prefix);
      file->sync();
      return file;
    }
  }
  throw Failure(prefix + "workbooks cannot be saved in the format of the extension '." + extension +
                "'");
}

}  // namespace gt::sheet
