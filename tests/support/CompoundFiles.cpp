#include "CompoundFiles.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "TestFolder.h"

namespace gt::test {
namespace {

constexpr char kXmlHead[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

void putLittleEndian(std::string& bytes, std::size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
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

}  // namespace gt::test
