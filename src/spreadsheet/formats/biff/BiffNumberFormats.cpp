#include "spreadsheet/formats/biff/BiffNumberFormats.h"

#include "spreadsheet/numfmt/NumberFormat.h"

namespace gt::sheet {

void BiffNumberFormats::addFormat(int formatIndex, std::string code) {
  codes_[formatIndex] = std::move(code);
}

void BiffNumberFormats::addStyle(int formatIndex) {
  styleFormats_.push_back(formatIndex);
  sinkIdsByStyle_.push_back(-1);
}

int BiffNumberFormats::formatIdOfStyle(std::size_t styleIndex, WorkbookSink& sink) {
  if (styleIndex >= styleFormats_.size()) return 0;
  int& id = sinkIdsByStyle_[styleIndex];
  if (id < 0) id = formatIdOfFormat(styleFormats_[styleIndex], sink);
  return id;
}

int BiffNumberFormats::formatIdOfFormat(int formatIndex, WorkbookSink& sink) {
  if (auto known = sinkIdsByFormat_.find(formatIndex); known != sinkIdsByFormat_.end()) {
    return known->second;
  }
  int id = 0;
  if (auto custom = codes_.find(formatIndex); custom != codes_.end()) {
    id = sink.defineFormat(custom->second);
  } else {
    const std::string_view builtin =
        formatIndex >= 0 && formatIndex <= 49 ? builtinFormatCode(formatIndex) : "";
    id = builtin.empty() ? 0 : sink.defineFormat(builtin);
  }
  sinkIdsByFormat_.emplace(formatIndex, id);
  return id;
}

}  // namespace gt::sheet
