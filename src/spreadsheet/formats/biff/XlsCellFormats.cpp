#include "spreadsheet/formats/biff/XlsCellFormats.h"

#include "core/Failure.h"
#include "core/text/Utf8.h"
#include "spreadsheet/formats/biff/BiffRecordTypes.h"

namespace gt::sheet {
namespace {

constexpr uint16_t kGeneralCellXf = 15;
constexpr uint16_t kFirstOwnXf = 16;
// Excel keeps at most about 4,000 cell formats in a workbook.
constexpr std::size_t kMaxOwnXfs = 4000;
constexpr uint16_t kTextFormatIndex = 49;
constexpr uint16_t kFirstCustomFormatIndex = 164;
constexpr std::size_t kMaxFormatCodeLength = 255;

// Index 4 is never used for a font, so readers find fonts 0 to 3 before
// any other; all four are the default font.
constexpr int kFontCount = 4;
constexpr std::string_view kFontName = "Arial";

void writeFont(BiffRecordWriter& out) {
  out.begin(biff::kFont);
  out.u16(200);     // 10 points, in twips
  out.u16(0);       // not bold, italic, struck out
  out.u16(0x7FFF);  // the window text colour
  out.u16(400);     // normal weight
  out.u16(0);       // no super- or subscript
  out.u8(0);        // no underline
  out.u8(0);        // family unknown
  out.u8(0);        // character set ANSI
  out.u8(0);
  out.u8(static_cast<uint8_t>(kFontName.size()));
  out.u8(0);  // one byte per character
  out.bytes(kFontName);
  out.end();
}

enum class XfKind { Style, Cell };

// usedAttributes: in a style XF the attribute groups it leaves undefined,
// in a cell XF those it sets itself rather than taking from its style.
void writeXf(BiffRecordWriter& out, XfKind kind, uint16_t numberFormat, uint8_t usedAttributes) {
  out.begin(biff::kXf);
  out.u16(0);  // font
  out.u16(numberFormat);
  // Locked; a style XF has no parent (FFF), a cell XF has style XF 0.
  out.u16(kind == XfKind::Style ? 0xFFF5 : 0x0001);
  out.u8(0x20);  // general alignment, bottom
  out.u8(0);     // not rotated
  out.u8(0);     // no indent
  out.u8(usedAttributes);
  out.u32(0);       // no borders
  out.u32(0);       // no fill
  out.u16(0x20C0);  // the system's pattern colours
  out.end();
}

void writeUnicodeString(BiffRecordWriter& out, const std::u16string& units) {
  out.u16(static_cast<uint16_t>(units.size()));
  out.u8(0x01);
  for (char16_t unit : units) out.u16(unit);
}

}  // namespace

XlsCellFormats::XlsCellFormats(const FormatTable& formats)
    : formats_(formats), xfByFormatId_(formats.size(), 0) {
  xfByFormatId_[0] = kGeneralCellXf;
}

uint16_t XlsCellFormats::add(uint16_t formatId, const std::string& failurePrefix) {
  if (xfByFormatId_[formatId] != 0) return xfByFormatId_[formatId];
  if (usedFormatIds_.size() == kMaxOwnXfs) {
    throw Failure(failurePrefix + "its cells use more than " + std::to_string(kMaxOwnXfs) +
                  " number formats, more than an .xls file holds");
  }
  const std::string& code = formats_.code(formatId);
  if (text::utf16Length(code) > kMaxFormatCodeLength) {
    throw Failure(failurePrefix + "the number format '" + code.substr(0, 40) +
                  "...' is longer than the 255 characters an .xls file holds");
  }
  const auto xf = static_cast<uint16_t>(kFirstOwnXf + usedFormatIds_.size());
  usedFormatIds_.push_back(formatId);
  xfByFormatId_[formatId] = xf;
  return xf;
}

uint16_t XlsCellFormats::numberFormatIndex(std::size_t position) const {
  const uint16_t formatId = usedFormatIds_[position];
  if (formats_.isText(formatId)) return kTextFormatIndex;
  return static_cast<uint16_t>(kFirstCustomFormatIndex + position);
}

void XlsCellFormats::write(BiffRecordWriter& out) const {
  for (int i = 0; i < kFontCount; ++i) writeFont(out);
  std::u16string units;
  for (std::size_t i = 0; i < usedFormatIds_.size(); ++i) {
    if (formats_.isText(usedFormatIds_[i])) continue;  // built in
    units.clear();
    text::utf8ToUtf16(formats_.code(usedFormatIds_[i]), units);
    out.begin(biff::kFormat);
    out.u16(numberFormatIndex(i));
    writeUnicodeString(out, units);
    out.end();
  }
  writeXf(out, XfKind::Style, 0, 0x00);  // the Normal style
  for (int i = 1; i < kGeneralCellXf; ++i) writeXf(out, XfKind::Style, 0, 0xF4);
  writeXf(out, XfKind::Cell, 0, 0x00);
  // A cell XF that names its own number format says so in its flags.
  for (std::size_t i = 0; i < usedFormatIds_.size(); ++i)
    writeXf(out, XfKind::Cell, numberFormatIndex(i), 0x04);
  out.begin(biff::kStyle);
  out.u16(0x8000);  // built-in style on XF 0
  out.u8(0);        // Normal
  out.u8(0xFF);     // no outline level
  out.end();
}

}  // namespace gt::sheet
