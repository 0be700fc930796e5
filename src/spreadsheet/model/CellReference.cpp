#include "spreadsheet/model/CellReference.h"

namespace gt::sheet {
namespace {

// Keeps parsed numbers bounded while still telling "too large" apart.
constexpr int32_t kBeyondAnySheet = 100000000;

}  // namespace

bool parseCellReference(std::string_view text, CellPosition& position) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '$') ++at;
  int32_t column = 0;
  const std::size_t lettersStart = at;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    // Checked before multiplying: 26 times a number just under the bound
    // would overflow.
    if (column < kBeyondAnySheet / 26) column = column * 26 + (c - 'A' + 1);
  }
  if (at == lettersStart) return false;
  if (at < text.size() && text[at] == '$') ++at;
  const std::size_t digitsStart = at;
  int32_t row = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (row < kBeyondAnySheet) row = row * 10 + (text[at] - '0');
  }
  if (at != text.size() || at == digitsStart) return false;
  position.row = row;
  position.column = column;
  return true;
}

std::string columnName(int32_t column) {
  std::string name;
  while (column > 0) {
    const int32_t digit = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return name;
}

std::string cellName(int32_t row, int32_t column) {
  return columnName(column) + std::to_string(row);
}

}  // namespace gt::sheet
