#pragma once

// How workbooks reach files. The object model knows no file format: the
// engine's formats stand behind this one face.

#include <cstdint>
#include <memory>
#include <string>

#include "spreadsheet/io/EarlierFile.h"
#include "spreadsheet/io/ResultPlacement.h"

namespace gt::sheet {

class Workbook;
class Sheet;
class PreparedFile;

// Told of a workbook's worksheets as its file is read: each row is in its
// sheet while the listener is told of it, and gone afterwards, so a sheet of
// any size is read in the memory of a few rows.
class WorksheetListener {
 public:
  virtual ~WorksheetListener() = default;
  virtual void worksheetBegins(Sheet& sheet) = 0;
  virtual void rowRead(Sheet& sheet, int32_t row) = 0;
  virtual void worksheetEnds(Sheet& sheet) = 0;
};

// A result workbook written while it is filled: each sheet's rows go into the
// file once the sheet has moved past them.
class ResultStream {
 public:
  virtual ~ResultStream() = default;
  // The sheet's cells go to the file from now on, row by row.
  virtual void sheetBegins(Sheet& sheet) = 0;
  // Its last rows go too.
  virtual void sheetEnds(Sheet& sheet) = 0;
  // Writes what describes the whole workbook (its sheets as they stand now,
  // in their order, by their names; a sheet never begun is written empty) and
  // hands the finished file over.
  virtual std::unique_ptr<PreparedFile> finish(const Workbook& book) = 0;
};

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
  // As commit, but never over a file made meanwhile: target is taken where no
  // file stands, or where replaceable (the file seen there when the name was
  // chosen) still stands. False, with nothing changed, when another file
  // has the name.
  virtual bool claim(const std::string& target, const FileIdentity& replaceable,
                     EarlierFile earlier) = 0;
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

  // Reads the file as open does, telling listener of each worksheet's rows
  // as they are read instead of keeping them. Throws RowsOutOfOrder when the
  // file gives a row after a later one.
  virtual std::unique_ptr<Workbook> openStreaming(const std::string& path,
                                                  WorksheetListener& listener) const = 0;
  // A result written for path while it is filled; nothing when the format of
  // path's extension cannot be written so.
  virtual std::unique_ptr<ResultStream> streamResult(const std::string& path) const = 0;
};

}  // namespace gt::sheet
