#include "spreadsheet/formats/ods/OdsWriter.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Failure.h"
#include "spreadsheet/formats/ods/GeneratedZipEntry.h"
#include "spreadsheet/formats/ods/OdsContentXml.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kTemplateType =
    "application/vnd.oasis.opendocument.spreadsheet-template";

std::string manifestXml(std::string_view mediaType) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<manifest:manifest "
             "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
             "manifest:version=\"1.2\">"
             "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
             "manifest:media-type=\"") +
         std::string(mediaType) +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

class OdsPackaging {
 public:
  OdsPackaging(const std::string& path, const std::string& failurePrefix)
      : failurePrefix_(failurePrefix) {
    int code = 0;
    archive_.reset(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive_) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      const std::string reason = zip_error_strerror(&error);
      zip_error_fini(&error);
      fail("the file cannot be created (" + reason + ")");
    }
  }

  // Readers find the kind of document in the first entry, which must be
  // neither packed nor given extra fields.
  void addStored(const char* name, std::string_view content) {
    const zip_int64_t index =
        add(name, zip_source_buffer(archive_.get(), content.data(), content.size(), 0));
    if (zip_set_file_compression(archive_.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE,
                                 0) != 0)
      failArchive("the entry '" + std::string(name) + "' cannot be stored");
  }

  void addPacked(const char* name, std::string_view content) {
    pack(add(name, zip_source_buffer(archive_.get(), content.data(), content.size(), 0)));
  }

  void addGenerated(const char* name, GeneratedZipEntry& entry) {
    pack(add(name, entry.source(archive_.get())));
  }

  // Packs and writes everything; the entries' contents must live until then.
  void close(const GeneratedZipEntry& generated) {
    if (zip_close(archive_.get()) != 0) {
      if (generated.failure()) std::rethrow_exception(generated.failure());
      failArchive("writing failed");
    }
    archive_.release();
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw Failure(failurePrefix_ + reason);
  }

  [[noreturn]] void failArchive(const std::string& what) const {
    fail(what + " (" + zip_strerror(archive_.get()) + ")");
  }

  zip_int64_t add(const char* name, zip_source_t* source) {
    if (source == nullptr) failArchive("the entry '" + std::string(name) + "' cannot be made");
    const zip_int64_t index = zip_file_add(archive_.get(), name, source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(source);
      failArchive("the entry '" + std::string(name) + "' cannot be added");
    }
    return index;
  }

  // The fastest deflate level: large content.xml parts pack several times
  // faster for a file a little larger.
  void pack(zip_int64_t index) {
    if (zip_set_file_compression(archive_.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 1) != 0)
      failArchive("an entry cannot be packed");
  }

  const std::string& failurePrefix_;
  std::unique_ptr<zip_t, ArchiveDiscarder> archive_;
};

}  // namespace

void writeOds(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix) {
  const std::string_view mediaType = extension == "ots" ? kTemplateType : kSpreadsheetType;
  const std::string manifest = manifestXml(mediaType);
  OdsContentXml content(book);
  GeneratedZipEntry contentEntry({[&content](std::string& out) { return content.next(out); },
                                  [&content] { content.rewind(); }});
  OdsPackaging package(path, failurePrefix);
  package.addStored("mimetype", mediaType);
  package.addPacked("META-INF/manifest.xml", manifest);
  package.addGenerated("content.xml", contentEntry);
  package.close(contentEntry);
}

void writeFlatOds(const Workbook& book, const std::string& path, const std::string& failurePrefix) {
  std::unique_ptr<std::FILE, FileCloser> file(openForWriting(path));
  auto fail = [&] {
    throw Failure(failurePrefix + "writing failed (" + std::strerror(errno) + ")");
  };
  if (!file) fail();
  OdsContentXml document(book, kSpreadsheetType);
  std::string piece;
  while (document.next(piece)) {
    if (std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) fail();
    piece.clear();
  }
  if (std::fclose(file.release()) != 0) fail();
}

}  // namespace gt::sheet
