#include "spreadsheet/model/CellValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gt::sheet {
namespace {

// Texts longer than this are never shown by General as written (it keeps at
// most eleven characters), so they need no parsing.
constexpr std::size_t kLongestNumberText = 24;

bool mayBeNumber(std::string_view text) {
  if (text.empty() || text.size() > kLongestNumberText) return false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
  }
  return true;
}

}  // namespace

void displayedText(const CellRecord& cell, const StringArena& strings, const FormatTable& formats,
                   bool date1904, std::string& out) {
  out.clear();
  if (cell.flags & CellRecord::kStoredDisplayText) {
    std::string_view stored = strings.get(cell.text);
    if (cell.kind == CellKind::Number || cell.kind == CellKind::Boolean)
      stored.remove_prefix(sizeof(double));
    out.assign(stored);
    return;
  }
  switch (cell.kind) {
    case CellKind::Empty:
      return;
    case CellKind::Number:
      formats.format(cell.formatId).formatNumber(cell.number, date1904, out);
      return;
    case CellKind::Text:
      formats.format(cell.formatId).formatText(strings.get(cell.text), out);
      return;
    case CellKind::Boolean:
      formats.format(cell.formatId).formatBoolean(cell.number != 0, out);
      return;
    case CellKind::Error:
      out.assign(strings.get(cell.text));
      return;
  }
}

bool numberShownAs(std::string_view text, const NumberFormat& format, bool date1904,
                   double& number) {
  if (!mayBeNumber(text)) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || !std::isfinite(number)) return false;
  std::string shown;
  format.formatNumber(number, date1904, shown);
  return shown == text;
}

bool generalShowsWholeNumber(std::string_view text, double& number) {
  // General keeps at most eleven characters before it turns to scientific.
  constexpr std::size_t kGeneralWidth = 11;
  if (text.empty() || text.size() > kGeneralWidth || (text[0] == '0' && text.size() > 1))
    return false;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  number = static_cast<double>(value);
  return true;
}

double cellNumber(const CellRecord& cell, const StringArena& strings) {
  if (!(cell.flags & CellRecord::kStoredDisplayText)) return cell.number;
  double number = 0;
  std::memcpy(&number, strings.get(cell.text).data(), sizeof number);
  return number;
}

}  // namespace gt::sheet
