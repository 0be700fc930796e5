#pragma once

// What the file-reading fuzz targets share: the fuzzer's bytes become a file
// on disk, opened by the engine the way the job opens a listed file, and
// every cell's displayed text is read the way a worksheet pass reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gt::fuzz {

// Makes LibreOffice unavailable so that an input that looks like a legacy
// binary workbook fails at once instead of starting a converter per run.
void disableLibreOffice();

// The bytes as a file named "input.<extension>" in a private folder of this
// process; the same path every time, overwritten per run.
const std::string& writeInputFile(std::string_view bytes, std::string_view extension);

// Opens the file with the engine and reads the displayed text of every used
// cell of every worksheet. Failures the engine reports (gt::Failure) are the
// expected answer to a bad file and are swallowed; anything else escapes.
void openAndReadEveryCell(const std::string& path);

// A package given as a list of parts ("@@ name" on a line of its own, then
// the part's bytes up to the next such line), packed into a zip archive. The
// fuzzer then mutates the XML itself rather than compressed bytes whose
// checksums would turn nearly every mutation away. Inputs that begin with a
// zip signature are taken as the zip file itself, and inputs that begin with
// '<' as a flat XML document (a flat OpenDocument spreadsheet).
std::string packageFromInput(const uint8_t* data, std::size_t size);

// A legacy workbook file from the fuzzer's bytes: a record stream put into an
// OLE2 compound file as its Workbook stream, so that the fuzzer mutates
// records rather than the container. Inputs that begin with the compound-file
// signature are taken as the file itself, and inputs that begin with a
// BIFF2-4 BOF record as a bare worksheet file.
std::string legacyFileFromInput(const uint8_t* data, std::size_t size);

// The file of a target that reads files with this extension: a legacy
// workbook for "xls", a package for any other.
std::string fileFromInput(const uint8_t* data, std::size_t size, std::string_view extension);

}  // namespace gt::fuzz
