#pragma once

// How workbooks reach files. The object model knows no file format: the
// engine's formats stand behind this one face.

#include <memory>
#include <string>

#include "spreadsheet/io/EarlierFile.h"

namespace gt::sheet {

class Workbook;

class WorkbookFiles {
 public:
  virtual ~WorkbookFiles() = default;
  // Reads the file by its content into a new workbook. Throws gt::Failure
  // naming the file and the reason.
  virtual std::unique_ptr<Workbook> open(const std::string& path) const = 0;
  // Writes the workbook in the format that the path's extension names: beside
  // the target first, renamed over it only when complete. Throws gt::Failure
  // naming the file and the reason, leaving any earlier file as it was.
  virtual void save(const Workbook& book, const std::string& path, EarlierFile earlier) const = 0;
};

}  // namespace gt::sheet
