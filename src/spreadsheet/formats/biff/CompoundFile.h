#pragma once

// An OLE2 compound file (the container of Excel 97-2003 workbooks and of
// encrypted OOXML files) opened read-only through libgsf: which streams its
// root holds, and the bytes of one of them.

#include <optional>
#include <string>
#include <string_view>

namespace gt::sheet {

class CompoundFile {
 public:
  // Throws gt::Failure naming fileName when the container is damaged.
  CompoundFile(const std::string& path, std::string fileName);
  ~CompoundFile();
  CompoundFile(const CompoundFile&) = delete;
  CompoundFile& operator=(const CompoundFile&) = delete;

  // The stored name of the root's stream called name, compared without
  // regard to case (writers spell Workbook as WORKBOOK too); nothing if absent.
  std::optional<std::string> find(std::string_view name) const;
  // The first bytes of a stream, at most count of them.
  std::string readStart(const std::string& storedName, std::size_t count) const;
  // The whole stream; throws when it holds more than limit bytes or cannot
  // be read.
  std::string read(const std::string& storedName, std::size_t limit) const;

 private:
  struct Handle;
  Handle* handle_ = nullptr;
  std::string fileName_;
};

}  // namespace gt::sheet
