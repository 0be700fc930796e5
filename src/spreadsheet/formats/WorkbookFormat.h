#pragma once

// One file format of the engine: which files it reads, judged by their
// content, and which extensions it writes. The registry asks each format in
// turn; the command line and the window reach every format through it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookBuilder.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

// What a file is packed in, told by its first bytes.
enum class Container { Zip, Ole2, Text, Binary, Empty };

// A file about to be read: its names, its first bytes and, for a zip file,
// the archive, opened once for every format that looks into it.
class FileProbe {
 public:
  FileProbe(std::string path, std::string head);

  const std::string& path() const { return path_; }
  const std::string& fileName() const { return fileName_; }
  // Lower case, without the dot; empty when the name has none.
  const std::string& extension() const { return extension_; }
  std::string_view head() const { return head_; }
  Container container() const { return container_; }
  // The zip archive; throws gt::Failure naming the file when it is damaged.
  const ZipArchive& zip() const;

  // Why an earlier format that knows this kind of file does not read this
  // one (see Recognition::unsupported); empty when none said so.
  const std::string& unsupportedReason() const { return unsupportedReason_; }
  void noteUnsupported(std::string reason) { unsupportedReason_ = std::move(reason); }

 private:
  std::string path_;
  std::string fileName_;
  std::string extension_;
  std::string head_;
  Container container_;
  mutable std::unique_ptr<ZipArchive> zip_;
  std::string unsupportedReason_;
};

// What a format makes of a probed file.
class Recognition {
 public:
  enum class Verdict {
    Foreign,      // not this format's kind of file
    Reads,        // this format reads it
    Unsupported,  // its kind of file, in a variant this format does not read
  };

  static Recognition foreign() { return Recognition(Verdict::Foreign, {}); }
  static Recognition reads() { return Recognition(Verdict::Reads, {}); }
  // The registry goes on to the formats after this one, whose fallback (a
  // converter) may take the file; when none does, the file is refused with
  // reason, the end of a sentence such as "it is an Excel 4.0 workbook".
  static Recognition unsupported(std::string reason) {
    return Recognition(Verdict::Unsupported, std::move(reason));
  }

  Verdict verdict() const { return verdict_; }
  const std::string& reason() const { return reason_; }

 private:
  Recognition(Verdict verdict, std::string reason)
      : verdict_(verdict), reason_(std::move(reason)) {}

  Verdict verdict_;
  std::string reason_;
};

class WorkbookFormat {
 public:
  virtual ~WorkbookFormat() = default;

  // Whether this format reads the probed file. Throws gt::Failure naming the
  // file when the content shows a file that no format can read (damaged,
  // encrypted): such a file is never handed on to another format.
  virtual bool reads(const FileProbe& /*file*/) const { return false; }
  // What the registry asks. A format that knows variants of its kind of
  // file it does not read overrides this to say so.
  virtual Recognition recognise(const FileProbe& file) const {
    return reads(file) ? Recognition::reads() : Recognition::foreign();
  }
  virtual void read(const FileProbe& file, WorkbookSink& builder) const;

  virtual bool writes(std::string_view /*extension*/) const { return false; }
  // The extension of what it read ("xlsx" for any OOXML workbook), which a
  // result of a file named without one takes.
  virtual std::string_view extensionRead(const FileProbe& /*file*/) const { return {}; }

  // Whether this format writes files with the extension (lower case).
  // Writes book into file, a new empty file beside the target that the
  // registry puts in the target's place once it is complete. Descriptions of
  // failures begin with failurePrefix.
  virtual void write(const Workbook& book, const std::string& file, std::string_view extension,
                     const std::string& failurePrefix) const;
  // Writes into file while the workbook is filled (see ResultStream); nothing
  // when this format cannot.
  virtual std::unique_ptr<ResultStream> streamInto(const std::string& /*file*/,
                                                   std::string_view /*extension*/,
                                                   const std::string& /*failurePrefix*/) const {
    return nullptr;
  }
};

}  // namespace gt::sheet
