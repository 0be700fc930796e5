#include "spreadsheet/formats/LibreOfficeFormat.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "spreadsheet/formats/ooxml/OoxmlPackage.h"
#include "spreadsheet/formats/ooxml/OoxmlReader.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/TempFile.h"
#include "spreadsheet/libreoffice/Converter.h"

namespace gt::sheet {
namespace {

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

bool isXlsb(const FileProbe& file) {
  if (file.container() != Container::Zip) return false;
  const std::optional<std::string> workbookPart = findWorkbookPart(file.zip());
  return workbookPart && workbookPart->ends_with(".bin");
}

}  // namespace

bool LibreOfficeFormat::reads(const FileProbe& file) const {
  if (isXlsb(file)) return true;
  if (file.container() != Container::Ole2) return false;
  const Ole2Streams streams = scanOle2Streams(file.path());
  if (streams.encryption) failOpen(file.fileName(), "the file is encrypted (password protected)");
  // Without a workbook stream LibreOffice would fall back to importing the
  // bytes as text, and the damage would pass unseen.
  if (!streams.workbook) {
    failOpen(file.fileName(),
             "the file is not a workbook or is damaged (it is an Office file without a "
             "workbook stream)");
  }
  return true;
}

void LibreOfficeFormat::read(const FileProbe& file, WorkbookBuilder& builder) const {
  readConverted(file.path(), file.fileName(), builder);
}

}  // namespace gt::sheet
