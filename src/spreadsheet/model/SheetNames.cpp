#include "spreadsheet/model/SheetNames.h"

#include <QString>

#include "core/text/Utf8.h"

namespace gt::sheet {
namespace {

constexpr qsizetype kMaxNameLength = 31;  // UTF-16 units
constexpr std::string_view kForbidden = ":\\/?*[]";

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string sheetNameProblem(std::string_view name) {
  if (name.empty()) return "a sheet name cannot be empty";
  if (!text::isValidUtf8(name)) return "a sheet name must be valid text (UTF-8)";
  if (toQString(name).size() > kMaxNameLength) return "a sheet name can have at most 31 characters";
  if (name.find_first_of(kForbidden) != std::string_view::npos)
    return "a sheet name cannot contain any of : \\ / ? * [ ]";
  if (name.front() == '\'' || name.back() == '\'')
    return "a sheet name cannot begin or end with an apostrophe";
  if (sameSheetName(name, "History"))
    return "\"History\" is a name the application keeps for itself";
  return {};
}

bool sameSheetName(std::string_view a, std::string_view b) {
  return QString::compare(toQString(a), toQString(b), Qt::CaseInsensitive) == 0;
}

std::string makeSheetName(std::string_view text, std::string_view fallback) {
  QString name = toQString(text);
  for (QChar& c : name) {
    const bool ascii = c.unicode() < 128;
    if (ascii && kForbidden.find(static_cast<char>(c.unicode())) != std::string_view::npos)
      c = QLatin1Char('_');
  }
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  if (name.size() > kMaxNameLength) {
    name.truncate(kMaxNameLength);
    if (name.back().isHighSurrogate()) name.chop(1);
  }
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  std::string result = name.toStdString();
  if (!sheetNameProblem(result).empty()) return std::string(fallback);
  return result;
}

}  // namespace gt::sheet
