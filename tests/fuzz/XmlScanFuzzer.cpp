// Feeds the sheet-data scanner and expat the same document, the scanner in
// two pieces cut where the input's first byte says, names local or
// namespaced as its lowest bit says. Whatever expat reads,
// the scanner must read to the same calls; whatever either refuses must be
// refused with a gt::Failure (anything else thrown is a finding).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/io/XmlScanner.h"
#include "spreadsheet/io/XmlStream.h"

namespace {

class EventLog : public gt::sheet::XmlHandler {
 public:
  void startElement(std::string_view name, const char** attributes) override {
    std::string line = "<" + std::string(name);
    for (const char** at = attributes; *at != nullptr; at += 2)
      line += " " + std::string(at[0]) + "=[" + at[1] + "]";
    lines.push_back(line + ">");
  }
  void endElement(std::string_view name) override { lines.push_back("</" + std::string(name)); }
  void characters(std::string_view text) override {
    if (!lines.empty() && lines.back().rfind("text ", 0) == 0) {
      lines.back() += text;
    } else {
      lines.push_back("text " + std::string(text));
    }
  }
  std::vector<std::string> lines;
};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "xmlscan: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Documents in other encodings never reach the scanner.
  if (!gt::sheet::xmlIsUtf8(document.substr(0, 1024))) return 0;
  const auto names =
      (data[0] & 1) != 0 ? gt::sheet::XmlNames::Namespaced : gt::sheet::XmlNames::Local;
  const std::size_t cut = (data[0] >> 1) % (document.size() + 1);

  EventLog expat;
  bool expatRead = true;
  try {
    gt::sheet::parseXmlText(document, "fuzz.xlsx", expat, names);
  } catch (const gt::Failure&) {
    expatRead = false;
  }
  EventLog scanned;
  bool scannerRead = true;
  try {
    gt::sheet::XmlScanner scanner("fuzz.xlsx", "sheet.xml", scanned, names);
    scanner.feed(document.data(), cut);
    scanner.feed(document.data() + cut, document.size() - cut);
    scanner.finish();
  } catch (const gt::Failure&) {
    scannerRead = false;
  }
  if (expatRead && !scannerRead) finding("the scanner refused a document expat reads");
  if (expatRead && scanned.lines != expat.lines) finding("the scanner read other calls than expat");
  return 0;
}
