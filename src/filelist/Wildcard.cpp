#include <QChar>
#include <algorithm>
#include <vector>

#include "core/text/Utf8.h"
#include "filelist/FolderScan.h"

namespace gt {
namespace {

// Code points folded for a comparison without regard to case. Bytes that are
// not valid UTF-8 stand for themselves.
std::vector<char32_t> foldedCodes(std::string_view text) {
  std::vector<char32_t> codes = text::codePointsOrBytes(text);
  for (char32_t& code : codes) {
    code = QChar::toCaseFolded(code);
  }
  return codes;
}

// "*" matches any run (also none), "?" exactly one character. Greedy with
// one backtracking point: the last "*" seen.
bool globMatches(const std::vector<char32_t>& name, const std::vector<char32_t>& pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n, ++p;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') {
    ++p;
  }
  return p == pattern.size();
}

// "*.xls" finds Book.xlsx and Book.xlsm as it does on Windows, where their
// short names end in ".XLS": a pattern "*." and three plain characters also
// matches a longer extension that begins with them. A longer pattern matches
// exactly.
bool matchesLongerExtension(const std::vector<char32_t>& name,
                            const std::vector<char32_t>& pattern) {
  constexpr std::size_t kShortExtension = 3;
  if (pattern.size() != 2 + kShortExtension || pattern[0] != U'*' || pattern[1] != U'.') {
    return false;
  }
  for (std::size_t i = 2; i < pattern.size(); ++i) {
    if (pattern[i] == U'*' || pattern[i] == U'?' || pattern[i] == U'.') return false;
  }
  std::size_t dot = name.size();
  while (dot > 0 && name[dot - 1] != U'.') --dot;
  if (dot == 0 || name.size() - dot <= kShortExtension) return false;
  return std::equal(pattern.begin() + 2, pattern.end(), name.begin() + static_cast<long>(dot));
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  const std::vector<char32_t> folded = foldedCodes(name);
  if (globMatches(folded, foldedCodes(pattern))) {
    return true;
  }
  if (matchesLongerExtension(folded, foldedCodes(pattern))) return true;
  // The platform's matching lets "x.*" and "x." stand for a name without an
  // extension too, so "*.*" lists every file.
  const bool nameHasDot = name.find('.') != std::string_view::npos;
  if (pattern.ends_with(".*")) {
    return globMatches(folded, foldedCodes(pattern.substr(0, pattern.size() - 2)));
  }
  if (pattern.ends_with('.') && !nameHasDot) {
    return globMatches(folded, foldedCodes(pattern.substr(0, pattern.size() - 1)));
  }
  return false;
}

}  // namespace gt
