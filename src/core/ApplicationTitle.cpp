#include "core/ApplicationTitle.h"

#include <cstddef>

#include "core/BuildConfig.h"

namespace gt {
namespace {

bool isUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters, not bytes: a name may hold letters beyond ASCII.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) {
    count += isUtf8Continuation(byte) ? 0 : 1;
  }
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (!isUtf8Continuation(text[at]) && seen++ == count) {
      break;
    }
  }
  return text.substr(0, at);
}

}  // namespace

std::string shortenToApplicationTitle(std::string_view productName) {
  std::string_view title = productName;
  while (characterCount(title) > kApplicationTitleLimit) {
    const std::size_t lastSpace = title.rfind(' ');
    title = lastSpace == std::string_view::npos ? firstCharacters(title, kApplicationTitleLimit)
                                                : title.substr(0, lastSpace);
  }
  return std::string(title);
}

const std::string& applicationTitle() {
  static const std::string title = shortenToApplicationTitle(kProductName);
  return title;
}

}  // namespace gt
