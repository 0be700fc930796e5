#include "spreadsheet/formats/ooxml/OoxmlStyles.h"

#include <cstdlib>

#include "spreadsheet/io/XmlStream.h"
#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {
namespace {

class StylesHandler : public XmlHandler {
 public:
  StylesHandler(std::map<int, std::string>& codes, std::vector<int>& styles)
      : codes_(codes), styles_(styles) {}

  void startElement(std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      const char* id = findAttribute(attributes, "numFmtId");
      const char* code = findAttribute(attributes, "formatCode");
      if (id != nullptr && code != nullptr) codes_[std::atoi(id)] = code;
    } else if (name == "cellXfs") {
      inCellStyles_ = true;
    } else if (name == "xf" && inCellStyles_) {
      const char* id = findAttribute(attributes, "numFmtId");
      styles_.push_back(id == nullptr ? 0 : std::atoi(id));
    }
  }
  void endElement(std::string_view name) override {
    if (name == "cellXfs") inCellStyles_ = false;
  }
  void characters(std::string_view) override {}

 private:
  std::map<int, std::string>& codes_;
  std::vector<int>& styles_;
  bool inCellStyles_ = false;
};

}  // namespace

void CellStyles::read(const ZipArchive& archive, std::string_view partName) {
  StylesHandler handler(customCodes_, styleFormats_);
  parseXmlPart(archive, partName, handler);
  sinkIds_.assign(styleFormats_.size(), -1);
}

void CellStyles::assign(std::map<int, std::string> customCodes, std::vector<int> styleFormats) {
  customCodes_ = std::move(customCodes);
  styleFormats_ = std::move(styleFormats);
  sinkIds_.assign(styleFormats_.size(), -1);
}

int CellStyles::formatId(std::size_t styleIndex, WorkbookSink& sink) {
  if (styleIndex >= styleFormats_.size()) return 0;
  int& id = sinkIds_[styleIndex];
  if (id < 0) {
    const int numberFormat = styleFormats_[styleIndex];
    if (auto custom = customCodes_.find(numberFormat); custom != customCodes_.end()) {
      id = sink.defineFormat(custom->second);
    } else {
      const std::string_view builtin =
          numberFormat >= 0 && numberFormat <= 49 ? builtinFormatCode(numberFormat) : "";
      id = builtin.empty() ? 0 : sink.defineFormat(builtin);
    }
  }
  return id;
}

}  // namespace gt::sheet
