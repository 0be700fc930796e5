#pragma once

// Zip packages built part by part: the small OOXML and ODS packages that
// tests vary one part of, and a zip bomb; and the flat ODS document.

#include <map>
#include <string>

namespace gt::test {

// Part name to bytes.
using ZipParts = std::map<std::string, std::string>;

// Writes the parts in name order, except that a "mimetype" part comes first
// and unpacked, where an ODF reader expects it.
void writeZip(const std::string& path, const ZipParts& parts);
// Every part of a zip file.
ZipParts readZipParts(const std::string& path);
// One part of a zip file; empty when it is missing.
std::string readZipPart(const std::string& path, const std::string& part);

// A workbook of one worksheet "Data" whose sheetData holds rows, with shared
// strings ("first 1", "second 2") and a style sheet whose numFmts element
// holds numFmts (cellXfs: 0 General, 1 the format id 164). Callers replace
// or remove parts for odd cases.
ZipParts ooxmlPackage(const std::string& sheetDataRows, const std::string& numFmts = "");
std::string worksheetXml(const std::string& sheetDataRows);

// A binary workbook package (.xlsb): only LibreOffice reads it.
ZipParts xlsbPackage();

// A complete content.xml around the given table elements.
std::string odsContent(const std::string& tables);
// An .ods package: mimetype, manifest and the given content.xml.
void writeOds(const std::string& path, const std::string& contentXml);
// A flat OpenDocument spreadsheet (.fods) around the given table elements:
// prologue (a document type, a comment) after the XML declaration, then the
// office:document root with its styles (which flat files keep beside the
// body) and the tables.
std::string flatOds(const std::string& tables, const std::string& prologue = "");

// Whether the zip headers tell the unpacked size of the bomb's part.
enum class BombHeaders { TellTheSize, ClaimAFewBytes };

// Which part is the bomb: the OOXML worksheet or the ODS content.
enum class BombPackage { Ooxml, Ods };

// A package whose sheet part unpacks to 300 MB (the start of a sheet, then
// blanks) from a few hundred KB.
void writeZipBomb(const std::string& path, BombHeaders headers,
                  BombPackage package = BombPackage::Ooxml);

}  // namespace gt::test
