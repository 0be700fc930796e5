#include "OdsConvertTestSupport.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gt::sheet::testing {

const RecordedCell* RecordedSheet::at(int row, int column) const {
  for (const RecordedCell& cell : cells) {
    if (cell.row == row && cell.column == column) return &cell;
  }
  return nullptr;
}

void RecordingSink::beginSheet(std::string_view name, bool isWorksheet) {
  if (!sheets_.empty() && !sheets_.back().ended) throw std::logic_error("sheet not ended");
  sheets_.push_back(RecordedSheet{std::string(name), isWorksheet, false, {}});
}

void RecordingSink::cell(const ReadCell& cell) {
  if (sheets_.empty() || sheets_.back().ended) throw std::logic_error("cell outside a sheet");
  sheets_.back().cells.push_back(RecordedCell{cell.row, cell.column, cell.kind, cell.number,
                                              std::string(cell.text), std::string(cell.displayText),
                                              cell.hasDisplayText});
}

void RecordingSink::endSheet() {
  if (sheets_.empty() || sheets_.back().ended) throw std::logic_error("end without sheet");
  sheets_.back().ended = true;
}

void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

std::string odsContent(const std::string& tables) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<office:document-content)"
         R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
         R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
         R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
         R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
         R"( xmlns:dc="http://purl.org/dc/elements/1.1/")"
         R"( xmlns:xlink="http://www.w3.org/1999/xlink")"
         R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0")"
         R"( office:version="1.3"><office:body><office:spreadsheet>)" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

void writeOds(const std::string& path, const std::string& contentXml) {
  const std::string manifest =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
      R"(<manifest:file-entry manifest:full-path="/")"
      R"( manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
      R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
      R"(</manifest:manifest>)";
  writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"META-INF/manifest.xml", manifest},
                  {"content.xml", contentXml}});
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace gt::sheet::testing
