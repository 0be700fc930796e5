#include "spreadsheet/formats/ooxml/OoxmlSharedStrings.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/Utf8.h"
#include "spreadsheet/io/XmlStream.h"

namespace gt::sheet {
namespace {

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(StringArena& strings, std::vector<TextRef>& items)
      : strings_(strings), items_(items) {}

  void startElement(std::string_view name, const char** attributes) override {
    if (name == "sst") {
      if (const char* count = findAttribute(attributes, "uniqueCount")) {
        // The count is only a hint; a lying one must not reserve gigabytes.
        items_.reserve(std::min<std::size_t>(std::strtoul(count, nullptr, 10), 1u << 20));
      }
    } else if (name == "si") {
      text_.clear();
      inItem_ = true;
    } else if (name == "rPh") {
      ++phoneticDepth_;
    } else if (name == "t") {
      inText_ = inItem_ && phoneticDepth_ == 0;
    }
  }
  void endElement(std::string_view name) override {
    if (name == "si") {
      decodeOoxmlEscapes(text_);
      items_.push_back(strings_.add(text_));
      inItem_ = false;
    } else if (name == "rPh") {
      --phoneticDepth_;
    } else if (name == "t") {
      inText_ = false;
    }
  }
  void characters(std::string_view text) override {
    if (inText_) text_.append(text);
  }

 private:
  StringArena& strings_;
  std::vector<TextRef>& items_;
  std::string text_;
  bool inItem_ = false;
  bool inText_ = false;
  int phoneticDepth_ = 0;
};

}  // namespace

void SharedStrings::read(const ZipArchive& archive, std::string_view partName) {
  SharedStringsHandler handler(strings_, items_);
  parseXmlPart(archive, partName, handler);
}

void decodeOoxmlEscapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' &&
                        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 2),
                                    text.begin() + static_cast<std::ptrdiff_t>(i + 6), isHex) &&
                        text[i + 6] == '_';
    if (escape) {
      text::appendUtf8(
          static_cast<char32_t>(std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16)), decoded);
      i += 6;
    } else {
      decoded += text[i];
    }
  }
  text = std::move(decoded);
}

}  // namespace gt::sheet
