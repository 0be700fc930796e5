#include "spreadsheet/formats/ods/OdsWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Failure.h"
#include "spreadsheet/formats/ods/OdsContentXml.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "spreadsheet/io/ZipWriter.h"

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

}  // namespace

void writeOds(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix) {
  const std::string_view mediaType = extension == "ots" ? kTemplateType : kSpreadsheetType;
  ZipWriter zip(path, failurePrefix);
  // Readers find the kind of document in the first entry, which must be
  // neither packed nor given extra fields.
  zip.storeEntry("mimetype", mediaType);
  zip.packEntry("META-INF/manifest.xml", manifestXml(mediaType));
  zip.beginEntry("content.xml");
  OdsContentXml content(book);
  std::string piece;
  while (content.next(piece)) {
    zip.write(piece);
    piece.clear();
  }
  zip.endEntry();
  zip.finish();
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
