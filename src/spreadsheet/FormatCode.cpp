#include "spreadsheet/FormatCode.h"

#include "spreadsheet/GeneralFormat.h"

namespace gt::sheet {

namespace {

class GeneralNumberFormat final : public NumberFormat {
 public:
  void formatNumber(double value, bool, std::string& out) const override {
    appendGeneral(value, out);
  }
  void formatText(std::string_view text, std::string& out) const override { out += text; }
};

}  // namespace

std::unique_ptr<NumberFormat> parseFormatCode(std::string_view) {
  return std::make_unique<GeneralNumberFormat>();
}

}  // namespace gt::sheet
