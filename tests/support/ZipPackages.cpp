#include "ZipPackages.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "TestFolder.h"

namespace gt::test {
namespace {

constexpr char kXmlHead[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationships + "/" + type + "\" Target=\"" +
         target + "\"/>";
}

std::string relationshipsXml(const std::string& relationships) {
  return std::string(kXmlHead) +
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
         relationships + "</Relationships>";
}

void addPart(zip_t* archive, const std::string& name, const std::string& bytes, bool stored) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  const zip_int64_t index =
      source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    throw std::runtime_error("cannot add " + name);
  }
  if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

std::string readEntry(zip_t* archive, zip_uint64_t index) {
  std::string content;
  if (zip_file_t* file = zip_fopen_index(archive, index, 0)) {
    char piece[4096];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, piece, sizeof piece)) > 0) {
      content.append(piece, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
  }
  return content;
}

// The bomb's worksheet: well-formed XML for as long as it goes (the start of
// a sheet, then blanks), so that only the unpacking cap can stop the reader.
struct BlankSource {
  std::string start;
  zip_uint64_t left = 0;
  zip_uint64_t produced = 0;
};

zip_int64_t blankSourceCallback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
  auto& blanks = *static_cast<BlankSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min(length, blanks.left);
      auto* bytes = static_cast<char*>(data);
      std::memset(bytes, ' ', n);
      for (zip_uint64_t i = 0; i < n && blanks.produced + i < blanks.start.size(); ++i) {
        bytes[i] = blanks.start[blanks.produced + i];
      }
      blanks.left -= n;
      blanks.produced += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Rewrites the unpacked size of the entry in its local header (offset 22)
// and its central directory record (offset 24).
void claimSize(std::string& zipBytes, const std::string& entryName, std::uint32_t claimed) {
  for (const auto& [signature, sizeOffset, nameOffset] :
       {std::tuple{std::string("PK\3\4", 4), 22, 30},
        std::tuple{std::string("PK\1\2", 4), 24, 46}}) {
    for (std::size_t at = zipBytes.find(signature); at != std::string::npos;
         at = zipBytes.find(signature, at + 1)) {
      if (zipBytes.compare(at + static_cast<std::size_t>(nameOffset), entryName.size(),
                           entryName) == 0) {
        putLittleEndian(zipBytes, at + static_cast<std::size_t>(sizeOffset), claimed);
      }
    }
  }
}

}  // namespace

void writeZip(const std::string& path, const ZipParts& parts) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  try {
    if (auto mimetype = parts.find("mimetype"); mimetype != parts.end()) {
      addPart(archive, mimetype->first, mimetype->second, true);
    }
    for (const auto& [name, bytes] : parts) {
      if (name != "mimetype") addPart(archive, name, bytes, false);
    }
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

ZipParts readZipParts(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) throw std::runtime_error("cannot open " + path);
  ZipParts parts;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const auto at = static_cast<zip_uint64_t>(index);
    parts[zip_get_name(archive, at, 0)] = readEntry(archive, at);
  }
  zip_discard(archive);
  return parts;
}

std::string readZipPart(const std::string& path, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return {};
  const zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
  std::string content =
      index < 0 ? std::string() : readEntry(archive, static_cast<zip_uint64_t>(index));
  zip_discard(archive);
  return content;
}

std::string worksheetXml(const std::string& sheetDataRows) {
  return std::string(kXmlHead) + "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheetDataRows +
         "</sheetData></worksheet>";
}

ZipParts ooxmlPackage(const std::string& sheetDataRows, const std::string& numFmts) {
  return {
      {"[Content_Types].xml",
       std::string(kXmlHead) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)"},
      {"_rels/.rels", relationshipsXml(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
      {"xl/workbook.xml",
       std::string(kXmlHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
           R"("><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       relationshipsXml(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "sharedStrings", "sharedStrings.xml") +
                        relationship("rId3", "styles", "styles.xml"))},
      {"xl/sharedStrings.xml",
       std::string(kXmlHead) + "<sst xmlns=\"" + kMain +
           R"(" count="2" uniqueCount="2"><si><t>first 1</t></si><si><t>second 2</t></si></sst>)"},
      {"xl/styles.xml",
       std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMain + "\">" + numFmts +
           R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)"},
      {"xl/worksheets/sheet1.xml", worksheetXml(sheetDataRows)},
  };
}

std::string xlsbU32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string xlsbRecord(uint16_t type, const std::string& body) {
  std::string out;
  out += static_cast<char>(type < 0x80 ? type : (type & 0x7F) | 0x80);
  if (type >= 0x80) out += static_cast<char>(type >> 7);
  std::size_t size = body.size();
  do {
    const auto low = static_cast<char>(size & 0x7F);
    size >>= 7;
    out += size != 0 ? static_cast<char>(low | 0x80) : low;
  } while (size != 0);
  return out + body;
}

std::string xlsbWideString(const std::u16string& text) {
  std::string out = xlsbU32(static_cast<uint32_t>(text.size()));
  for (const char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::string xlsbCell(uint32_t column, uint32_t style) {
  return xlsbU32(column) + xlsbU32(style);
}

std::string xlsbRow(uint32_t row) {
  return xlsbRecord(0, xlsbU32(row) + xlsbU32(0) + std::string("\x2c\x01\0\0\0", 5) + xlsbU32(0));
}

ZipParts xlsbPackage(const std::string& sheetDataRecords, const std::u16string& customFormat) {
  const std::string cells =
      sheetDataRecords.empty()
          ? xlsbRow(0) + xlsbRecord(6, xlsbCell(0) + xlsbWideString(u"from xlsb"))
          : sheetDataRecords;
  const std::string xf0 = std::string("\xff\xff\0\0", 4) + std::string(12, '\0');
  const std::string xf164 = std::string("\0\0\xa4\0", 4) + std::string(12, '\0');
  return {
      {"[Content_Types].xml",
       std::string(kXmlHead) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels", relationshipsXml(relationship("rId1", "officeDocument", "xl/workbook.bin"))},
      {"xl/workbook.bin",
       xlsbRecord(131) + xlsbRecord(153, xlsbU32(0) + xlsbU32(0) + xlsbWideString(u"")) +
           xlsbRecord(143) +
           xlsbRecord(156,
                      xlsbU32(0) + xlsbU32(1) + xlsbWideString(u"rId1") + xlsbWideString(u"Data")) +
           xlsbRecord(144) + xlsbRecord(132)},
      {"xl/_rels/workbook.bin.rels",
       relationshipsXml(relationship("rId1", "worksheet", "worksheets/sheet1.bin") +
                        relationship("rId2", "sharedStrings", "sharedStrings.bin") +
                        relationship("rId3", "styles", "styles.bin"))},
      {"xl/sharedStrings.bin",
       xlsbRecord(159, xlsbU32(2) + xlsbU32(2)) +
           xlsbRecord(19, std::string(1, '\0') + xlsbWideString(u"first 1")) +
           xlsbRecord(19, std::string(1, '\0') + xlsbWideString(u"second 2")) + xlsbRecord(160)},
      {"xl/styles.bin",
       xlsbRecord(278) + xlsbRecord(615, xlsbU32(1)) +
           xlsbRecord(44, std::string("\xa4\0", 2) + xlsbWideString(customFormat)) +
           xlsbRecord(616) + xlsbRecord(626, xlsbU32(1)) + xlsbRecord(47, xf0) + xlsbRecord(627) +
           xlsbRecord(617, xlsbU32(2)) + xlsbRecord(47, std::string(16, '\0')) +
           xlsbRecord(47, xf164) + xlsbRecord(618) + xlsbRecord(279)},
      {"xl/worksheets/sheet1.bin",
       xlsbRecord(129) + xlsbRecord(145) + cells + xlsbRecord(146) + xlsbRecord(130)},
  };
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

std::string flatOds(const std::string& tables, const std::string& prologue) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>)" + prologue +
         R"(<office:document)"
         R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
         R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
         R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
         R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
         R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
         R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
         R"( office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">)"
         R"(<office:styles><number:number-style style:name="N2"><number:number)"
         R"( number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>)"
         R"(</number:number-style></office:styles>)"
         R"(<office:automatic-styles><style:style style:name="ce1" style:family="table-cell")"
         R"( style:data-style-name="N2"/></office:automatic-styles>)"
         R"(<office:master-styles><style:master-page style:name="Default"><style:header>)"
         R"(<text:p>page header</text:p></style:header></style:master-page></office:master-styles>)"
         R"(<office:body><office:spreadsheet>)" +
         tables + "</office:spreadsheet></office:body></office:document>";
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

void writeZipBomb(const std::string& path, BombHeaders headers, BombPackage package) {
  const bool ods = package == BombPackage::Ods;
  const std::string bombPart = ods ? "content.xml" : "xl/worksheets/sheet1.xml";
  ZipParts parts = ods ? ZipParts{{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}
                       : ooxmlPackage("");
  parts.erase(bombPart);
  writeZip(path, parts);
  const std::string empty = ods ? odsContent("") : worksheetXml("");
  const std::string start =
      empty.substr(0, empty.find(ods ? "</office:spreadsheet>" : "</sheetData>"));
  BlankSource blanks{start, 300ull * 1024 * 1024, 0};
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (archive == nullptr) throw std::runtime_error("cannot reopen " + path);
  zip_source_t* source = zip_source_function(archive, blankSourceCallback, &blanks);
  if (source == nullptr || zip_file_add(archive, bombPart.c_str(), source, 0) < 0 ||
      zip_close(archive) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
  if (headers == BombHeaders::ClaimAFewBytes) {
    std::string bytes = readFile(path);
    claimSize(bytes, bombPart, 400);
    writeFile(path, bytes);
  }
}

}  // namespace gt::test
