#pragma once

// The ODS reader under test: small hand-written packages read into a
// recording sink, and the failure a package gives.

#include <optional>
#include <string>

#include "../RecordingSink.h"
#include "core/Failure.h"
#include "spreadsheet/formats/ods/OdsReader.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet::ods_test {

using test::odsContent;
using test::RecordedCell;
using test::RecordedSheet;
using test::RecordingSink;
using test::TestFolder;
using test::writeOds;

class OdsReaderTest : public ::testing::Test {
 protected:
  // Reads one package built from the given tables.
  RecordingSink read(const std::string& tables) { return readContent(odsContent(tables)); }

  RecordingSink readContent(const std::string& contentXml) {
    const std::string path = folder_.path("book.ods");
    writeOds(path, contentXml);
    RecordingSink sink;
    readOds(ZipArchive(path, "book.ods"), sink);
    return sink;
  }

  // The failure's description when reading fails; nothing when it does not.
  std::optional<std::string> failureOf(const std::string& path) {
    RecordingSink sink;
    try {
      readOds(ZipArchive(path, "book.ods"), sink);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return std::nullopt;
  }

  std::optional<std::string> failureOfTables(const std::string& tables) {
    const std::string path = folder_.path("book.ods");
    writeOds(path, odsContent(tables));
    return failureOf(path);
  }

  TestFolder folder_;
};

inline std::string sheet(const std::string& rows, const std::string& name = "S") {
  return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

inline std::string row(const std::string& cells, const std::string& attributes = "") {
  return "<table:table-row " + attributes + ">" + cells + "</table:table-row>";
}

inline std::string textCell(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
         "</text:p></table:table-cell>";
}

}  // namespace gt::sheet::ods_test
