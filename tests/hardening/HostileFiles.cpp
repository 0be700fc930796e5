#include "HostileFiles.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "FolderSnapshot.h"

namespace gt::hardening {
namespace {

constexpr char kXmlHead[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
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

void putLittleEndian(std::string& bytes, std::size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Rewrites the uncompressed size of the entry in its local header (offset
// 22) and its central directory record (offset 24).
void claimSize(std::string& zipBytes, const std::string& entryName, uint32_t claimed) {
  for (const auto& [signature, sizeOffset, nameOffset] :
       {std::tuple{std::string("PK\3\4", 4), 22, 30},
        std::tuple{std::string("PK\1\2", 4), 24, 46}}) {
    for (std::size_t at = zipBytes.find(signature); at != std::string::npos;
         at = zipBytes.find(signature, at + 1)) {
      if (zipBytes.compare(at + static_cast<std::size_t>(nameOffset), entryName.size(),
                           entryName) == 0) {
        putLittleEndian(zipBytes, at + static_cast<std::size_t>(sizeOffset), claimed, 4);
      }
    }
  }
}

constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kSector = 512;

std::string directoryEntry(const std::string& name, uint8_t type, uint32_t rightSibling,
                           uint32_t child, uint32_t startSector, uint64_t size) {
  std::string entry(128, '\0');
  for (std::size_t i = 0; i < name.size(); ++i) entry[2 * i] = name[i];
  putLittleEndian(entry, 64, 2 * (name.size() + 1), 2);
  entry[66] = static_cast<char>(type);
  entry[67] = 1;  // black
  putLittleEndian(entry, 68, kNoStream, 4);
  putLittleEndian(entry, 72, rightSibling, 4);
  putLittleEndian(entry, 76, child, 4);
  putLittleEndian(entry, 116, startSector, 4);
  putLittleEndian(entry, 120, size, 8);
  return entry;
}

}  // namespace

void writeZip(const std::string& path, const ZipParts& parts) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

std::string worksheetXml(const std::string& sheetDataRows) {
  return std::string(kXmlHead) +
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
         sheetDataRows + "</sheetData></worksheet>";
}

ZipParts ooxmlPackage(const std::string& sheetDataRows, const std::string& numFmts) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  return {
      {"[Content_Types].xml",
       std::string(kXmlHead) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)"},
      {"_rels/.rels", relationshipsXml(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
      {"xl/workbook.xml",
       std::string(kXmlHead) + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + kRelationships +
           R"("><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       relationshipsXml(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                        relationship("rId2", "sharedStrings", "sharedStrings.xml") +
                        relationship("rId3", "styles", "styles.xml"))},
      {"xl/sharedStrings.xml",
       std::string(kXmlHead) + "<sst xmlns=\"" + main +
           R"(" count="2" uniqueCount="2"><si><t>first 1</t></si><si><t>second 2</t></si></sst>)"},
      {"xl/styles.xml",
       std::string(kXmlHead) + "<styleSheet xmlns=\"" + main + "\">" + numFmts +
           R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)"},
      {"xl/worksheets/sheet1.xml", worksheetXml(sheetDataRows)},
  };
}

void writeZipBomb(const std::string& path) {
  const std::string bombPart = "xl/worksheets/sheet1.xml";
  ZipParts parts = ooxmlPackage("");
  parts.erase(bombPart);
  writeZip(path, parts);
  BlankSource blanks{worksheetXml("").substr(0, worksheetXml("").find("</sheetData>")),
                     300ull * 1024 * 1024, 0};
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (archive == nullptr) throw std::runtime_error("cannot reopen " + path);
  zip_source_t* source = zip_source_function(archive, blankSourceCallback, &blanks);
  zip_file_add(archive, bombPart.c_str(), source, 0);
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
  std::string bytes = readFile(path);
  claimSize(bytes, bombPart, 400);
  writeFile(path, bytes);
}

void writeCompoundFile(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& streams) {
  // Sector 0 is the FAT, sector 1 the directory, the streams follow; each
  // stream is padded to at least 4096 bytes so that none needs the mini
  // stream.
  std::vector<uint32_t> fat = {kFatSector, kEndOfChain};
  std::string directory = directoryEntry("Root Entry", 5, kNoStream, 1, kEndOfChain, 0);
  std::string body;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    std::string bytes = streams[i].second;
    bytes.resize(std::max<std::size_t>(4096, (bytes.size() + kSector - 1) / kSector * kSector),
                 '\0');
    const auto first = static_cast<uint32_t>(fat.size());
    const std::size_t sectors = bytes.size() / kSector;
    for (std::size_t s = 1; s < sectors; ++s) fat.push_back(first + static_cast<uint32_t>(s));
    fat.push_back(kEndOfChain);
    const uint32_t right = i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : kNoStream;
    directory += directoryEntry(streams[i].first, 2, right, kNoStream, first,
                                streams[i].second.size() < 4096 ? 4096 : streams[i].second.size());
    body += bytes;
  }
  directory.resize((directory.size() + kSector - 1) / kSector * kSector, '\0');
  if (directory.size() > kSector || fat.size() > kSector / 4) {
    throw std::runtime_error("the compound file writer holds one FAT and one directory sector");
  }
  std::string fatSector(kSector, '\xFF');
  for (std::size_t i = 0; i < fat.size(); ++i) putLittleEndian(fatSector, 4 * i, fat[i], 4);

  std::string header(kSector, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  putLittleEndian(header, 24, 0x003E, 2);  // minor version
  putLittleEndian(header, 26, 0x0003, 2);  // major version 3
  putLittleEndian(header, 28, 0xFFFE, 2);  // little-endian
  putLittleEndian(header, 30, 9, 2);       // 512-byte sectors
  putLittleEndian(header, 32, 6, 2);       // 64-byte mini sectors
  putLittleEndian(header, 44, 1, 4);       // one FAT sector
  putLittleEndian(header, 48, 1, 4);       // the directory starts at sector 1
  putLittleEndian(header, 56, 4096, 4);    // mini stream cutoff
  putLittleEndian(header, 60, kEndOfChain, 4);
  putLittleEndian(header, 68, kEndOfChain, 4);
  for (std::size_t at = 76; at < kSector; at += 4) putLittleEndian(header, at, kFreeSector, 4);
  putLittleEndian(header, 76, 0, 4);  // the FAT is sector 0
  writeFile(path, header + fatSector + directory + body);
}

void writeEncryptedOoxml(const std::string& path) {
  std::string info("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
  info += std::string(kXmlHead) +
          R"(<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption">)"
          R"(<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" )"
          R"(cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" )"
          R"(saltValue="AAAAAAAAAAAAAAAAAAAAAA=="/></encryption>)";
  std::string package(8, '\0');
  putLittleEndian(package, 0, 4096, 8);
  for (int i = 0; i < 4096; ++i) package.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  writeCompoundFile(path, {{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

}  // namespace gt::hardening
