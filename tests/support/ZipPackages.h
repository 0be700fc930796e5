#pragma once

// Zip packages built part by part: the small OOXML and ODS packages that
// tests vary one part of, and a zip bomb; and the flat ODS document.

#include <cstdint>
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

// Binary workbook (.xlsb) records: the type and size headers, then the body.
std::string xlsbRecord(uint16_t type, const std::string& body = "");
std::string xlsbU32(uint32_t value);
// An XLWideString: the count of UTF-16 units, then the units.
std::string xlsbWideString(const std::u16string& text);
// A cell record's head: column (0-based) and style.
std::string xlsbCell(uint32_t column, uint32_t style = 0);
// A row header record for a 0-based row.
std::string xlsbRow(uint32_t row);
// A binary workbook package of one worksheet "Data" whose sheet data holds
// sheetDataRecords (by default A1 holding "from xlsb"), with the shared
// strings "first 1" and "second 2" and the styles: 0 General, 1 the format
// id 164 of customFormat ("0.00" unless told). Callers replace or remove
// parts for odd cases.
ZipParts xlsbPackage(const std::string& sheetDataRecords = "",
                     const std::u16string& customFormat = u"0.00");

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
