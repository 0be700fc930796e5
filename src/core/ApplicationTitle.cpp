#include "core/ApplicationTitle.h"

#include "core/BuildConfig.h"
#include "core/text/Utf8.h"

namespace gt {

std::string shortenToApplicationTitle(std::string_view productName) {
  std::string_view title = productName;
  // Characters, not bytes: a name may hold letters beyond ASCII.
  while (text::characterCount(title) > kApplicationTitleLimit) {
    const std::size_t lastSpace = title.rfind(' ');
    title = lastSpace == std::string_view::npos
                ? text::firstCharacters(title, kApplicationTitleLimit)
                : title.substr(0, lastSpace);
  }
  return std::string(title);
}

const std::string& applicationTitle() {
  static const std::string title = shortenToApplicationTitle(kProductName);
  return title;
}

}  // namespace gt
