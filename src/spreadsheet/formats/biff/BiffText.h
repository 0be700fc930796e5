#pragma once

// The texts of legacy workbooks, turned into UTF-8: BIFF8 characters (one
// byte each, standing for U+0000..U+00FF, or UTF-16 units) and the byte
// strings of older files in the code page their CODEPAGE record names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gt::sheet {

void appendLatin1(std::string_view bytes, std::string& out);

// UTF-16 units, possibly split between records, into UTF-8; an unpaired
// surrogate becomes U+FFFD.
class Utf16Decoder {
 public:
  void feed(uint16_t unit, std::string& out);
  void finish(std::string& out);

 private:
  uint16_t pendingHigh_ = 0;
};

// The Windows code page of a BIFF2-5 file (1252 when it names none);
// code pages the system cannot convert read as 1252 too.
class CodePage {
 public:
  explicit CodePage(int number = 1252);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  void append(std::string_view bytes, std::string& out) const;

 private:
  struct Converter;
  std::unique_ptr<Converter> converter_;  // null: Windows-1252 by table
};

}  // namespace gt::sheet
