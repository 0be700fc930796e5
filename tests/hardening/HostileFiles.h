#pragma once

// Makers of hostile input files: OOXML packages with one thing wrong, a zip
// bomb with a lying header, and an encrypted OOXML file as office suites
// write it (an OLE2 compound file holding EncryptionInfo and
// EncryptedPackage streams).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gt::hardening {

using ZipParts = std::map<std::string, std::string>;

void writeZip(const std::string& path, const ZipParts& parts);

// A workbook of one worksheet "Data" whose sheetData holds rows, with shared
// strings ("first", "second") and a style sheet whose numFmts element holds
// numFmts (cellXfs: 0 General, 1 the format id 164).
ZipParts ooxmlPackage(const std::string& sheetDataRows, const std::string& numFmts = "");
std::string worksheetXml(const std::string& sheetDataRows);

// A package whose worksheet part unpacks to 300 MB (the start of a sheet,
// then blanks) while its zip headers claim a few hundred bytes.
void writeZipBomb(const std::string& path);

// A compound file (OLE2, version 3, 512-byte sectors) with the given streams
// under its root.
void writeCompoundFile(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& streams);

// An agile-encrypted OOXML file's container (the encrypted bytes are noise).
void writeEncryptedOoxml(const std::string& path);

}  // namespace gt::hardening
