#pragma once

// How workbooks reach files. The object model knows no file format: the
// engine's formats stand behind this one face.

#include <memory>
#include <string>

#include "spreadsheet/io/EarlierFile.h"

namespace gt::sheet {

class Workbook;

// A workbook written completely into a temporary file beside the path it was
// written for, waiting to take a file's place there. Dropped uncommitted, the
// temporary file is removed.
class PreparedFile {
 public:
  virtual ~PreparedFile() = default;
  // Renames the file to target, which stands in the same folder as the path
  // it was prepared for. Throws gt::Failure naming target and the reason,
  // leaving any earlier file at target as it was.
  virtual void commit(const std::string& target, EarlierFile earlier) = 0;
};

class WorkbookFiles {
 public:
  virtual ~WorkbookFiles() = default;
  // Reads the file by its content into a new workbook. Throws gt::Failure
  // naming the file and the reason.
  virtual std::unique_ptr<Workbook> open(const std::string& path) const = 0;
  // Writes the workbook in the format that the path's extension names: beside
  // the target first, renamed over it only when complete. Throws gt::Failure
  // naming the file and the reason, leaving any earlier file as it was.
  void save(const Workbook& book, const std::string& path, EarlierFile earlier) const {
    prepare(book, path)->commit(path, earlier);
  }
  // Writes the workbook as save does, up to the renaming.
  virtual std::unique_ptr<PreparedFile> prepare(const Workbook& book,
                                                const std::string& path) const = 0;
};

}  // namespace gt::sheet
