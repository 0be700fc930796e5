#include "spreadsheet/WorkbookOpener.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "spreadsheet/Converter.h"
#include "spreadsheet/CsvReader.h"
#include "spreadsheet/EngineInternals.h"
#include "spreadsheet/FileNames.h"
#include "spreadsheet/OdsReader.h"
#include "spreadsheet/OoxmlPackage.h"
#include "spreadsheet/OoxmlReader.h"
#include "spreadsheet/OpenFailure.h"
#include "spreadsheet/SheetNames.h"
#include "spreadsheet/TempFile.h"
#include "spreadsheet/WorkbookBuilder.h"
#include "spreadsheet/ZipArchive.h"

namespace gt::sheet {
namespace {

constexpr std::size_t kSniffSize = 4096;
constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kEmptyZipMagic = "PK\x05\x06";
constexpr std::string_view kOle2Magic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

enum class Content { Zip, Ole2, Text, Binary, Empty };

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

Content sniff(std::string_view head) {
  if (head.empty()) return Content::Empty;
  if (head.starts_with(kZipMagic) || head.starts_with(kEmptyZipMagic)) return Content::Zip;
  if (head.starts_with(kOle2Magic)) return Content::Ole2;
  if (head.find('\0') != std::string_view::npos) return Content::Binary;
  return Content::Text;
}

std::string utf16Name(std::string_view name) {
  std::string encoded;
  for (char c : name) {
    encoded += c;
    encoded += '\0';
  }
  return encoded;
}

// What the directory of an OLE2 compound file names, found by the UTF-16
// stream names it stores. An encrypted OOXML file holds EncryptionInfo; a
// legacy workbook holds a Workbook (or, before Excel 97, Book) stream.
struct Ole2Streams {
  bool encryption = false;
  bool workbook = false;
};

Ole2Streams scanOle2Streams(const std::string& path) {
  static const std::string kEncryption = utf16Name("EncryptionInfo");
  static const std::string kWorkbook = utf16Name("Workbook");
  static const std::string kBook = utf16Name("Book");
  Ole2Streams found;
  std::ifstream in(path, std::ios::binary);
  std::string window;
  std::array<char, 64 * 1024> piece{};
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    window.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    found.encryption = found.encryption || window.find(kEncryption) != std::string::npos;
    found.workbook = found.workbook || window.find(kWorkbook) != std::string::npos ||
                     window.find(kBook) != std::string::npos;
    if (found.encryption) break;
    window.erase(0, window.size() - std::min(window.size(), kEncryption.size()));
  }
  return found;
}

void readConverted(const std::string& path, const std::string& fileName, WorkbookBuilder& builder) {
  TempFolder scratch;
  const std::string converted = convertWithLibreOffice(path, "xlsx", scratch.path());
  ZipArchive archive(converted, fileName);
  const std::optional<std::string> workbookPart = findWorkbookPart(archive);
  if (!workbookPart) failOpen(fileName, "the file could not be converted into a workbook");
  readOoxml(archive, *workbookPart, builder);
}

void readZip(const std::string& path, const std::string& fileName, WorkbookBuilder& builder) {
  ZipArchive archive(path, fileName);
  if (archive.has("mimetype")) {
    const std::string mimeType = archive.readSmall("mimetype", 256);
    if (mimeType.starts_with(kOdsMimeType)) {
      readOds(path, builder);
      return;
    }
  }
  const std::optional<std::string> workbookPart = findWorkbookPart(archive);
  if (!workbookPart) {
    failOpen(fileName, "the file is not a workbook (it is a zip archive that holds no workbook)");
  }
  // xlsb keeps its workbook in binary parts, which only LibreOffice reads.
  if (workbookPart->ends_with(".bin")) {
    readConverted(path, fileName, builder);
    return;
  }
  readOoxml(archive, *workbookPart, builder);
}

void readLegacy(const std::string& path, const std::string& fileName, WorkbookBuilder& builder) {
  const Ole2Streams streams = scanOle2Streams(path);
  if (streams.encryption) failOpen(fileName, "the file is encrypted (password protected)");
  // Without a workbook stream LibreOffice would fall back to importing the
  // bytes as text, and the damage would pass unseen.
  if (!streams.workbook) {
    failOpen(fileName,
             "the file is not a workbook or is damaged (it is an Office file without a "
             "workbook stream)");
  }
  readConverted(path, fileName, builder);
}

}  // namespace

std::unique_ptr<Workbook> openWorkbook(const std::string& path) {
  const std::string fileName = fileNameOf(path);
  const std::string extension = lowerExtension(fileName);
  const bool csvName = extension == "csv" || extension == "txt";
  const std::string head = readHead(path, fileName);
  auto book = EngineInternals::makeWorkbook(fileName, path);
  WorkbookBuilder builder(*book, fileName);
  switch (sniff(head)) {
    case Content::Zip:
      readZip(path, fileName, builder);
      break;
    case Content::Ole2:
      readLegacy(path, fileName, builder);
      break;
    case Content::Empty:
      if (!csvName) failOpen(fileName, "the file is empty");
      [[fallthrough]];
    case Content::Text:
      if (!csvName) failOpen(fileName, "the file is not a workbook (it is a text file)");
      readCsv(path, fileName, makeSheetName(baseName(fileName), "Sheet1"), builder);
      break;
    case Content::Binary:
      failOpen(fileName, "the file is not a workbook (its content is of no known workbook format)");
  }
  builder.finish();
  return book;
}

}  // namespace gt::sheet
