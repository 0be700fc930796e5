#include "spreadsheet/formats/biff/BiffText.h"

#include "core/text/Utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace gt::sheet {
namespace {

// Windows-1252 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The iconv name of a code page number as Excel writes it.
std::string iconvName(int number) {
  switch (number) {
    case 367:
      return "ASCII";
    case 10000:
    case 32768:  // Apple Roman, as BIFF2-3 files name it
      return "MACINTOSH";
    case 32769:  // Windows-1252, as BIFF2-3 files name it
    case 1200:   // UTF-16: only BIFF8 says so, and its strings carry their own width
    case 21010:
      return "";
    case 1361:
      return "JOHAB";
    default:
      return number > 0 && number < 65536 ? "CP" + std::to_string(number) : "";
  }
}

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void appendLatin1(std::string_view bytes, std::string& out) {
  if (isAscii(bytes)) {
    out.append(bytes);
    return;
  }
  for (char c : bytes) text::appendUtf8(static_cast<unsigned char>(c), out);
}

void Utf16Decoder::feed(uint16_t unit, std::string& out) {
  if (pendingHigh_ != 0) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      text::appendUtf8(0x10000 + ((char32_t{pendingHigh_} - 0xD800) << 10) + (unit - 0xDC00), out);
      pendingHigh_ = 0;
      return;
    }
    text::appendUtf8(0xFFFD, out);
    pendingHigh_ = 0;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    pendingHigh_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    text::appendUtf8(0xFFFD, out);
  } else {
    text::appendUtf8(unit, out);
  }
}

void Utf16Decoder::finish(std::string& out) {
  if (pendingHigh_ != 0) text::appendUtf8(0xFFFD, out);
  pendingHigh_ = 0;
}

struct CodePage::Converter {
  iconv_t handle;
};

CodePage::CodePage(int number) {
  const std::string name = iconvName(number);
  if (name.empty() || number == 1252) return;
  const iconv_t handle = iconv_open("UTF-8", name.c_str());
  if (handle != reinterpret_cast<iconv_t>(-1))
    converter_ = std::make_unique<Converter>(Converter{handle});
}

CodePage::~CodePage() {
  if (converter_) iconv_close(converter_->handle);
}

void CodePage::append(std::string_view bytes, std::string& out) const {
  if (isAscii(bytes)) {
    out.append(bytes);
    return;
  }
  if (!converter_) {
    for (char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      text::appendUtf8(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte, out);
    }
    return;
  }
  iconv(converter_->handle, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outAt = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(converter_->handle, &in, &inLeft, &outAt, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outAt - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte the code page does not define, or a cut multi-byte character.
      text::appendUtf8(0xFFFD, out);
      ++in;
      --inLeft;
    }
  }
}

}  // namespace gt::sheet
