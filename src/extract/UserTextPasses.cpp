// The statements of the rules that cut a cell's text at the first occurrence
// of a typed text: the after-text and before-text rules.

#include <cstddef>
#include <string>
#include <utility>

#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"

namespace gt {
namespace {

// [130] separate-files test, [132] find s, [134] found test, [136] write;
// [138] combined test, [140] find s, [142] found test, [144] write.
class UserTextSteps : public CellSteps {
 public:
  UserTextSteps(ExtractionRule rule, std::u16string s) : rule_(std::move(rule)), s_(std::move(s)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(130, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      trap.step(132, [&] { found_ = cell.text().find(s_); });
      if (trap.test(134, [&] { return found_ != std::u16string_view::npos; })) {
        trap.step(136, [&] {
          if (apply(cell)) cell.writeSeparate(cell.resultBuffer());
        });
      }
    } else if (trap.test(138, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      trap.step(140, [&] { found_ = cell.text().find(s_); });
      if (trap.test(142, [&] { return found_ != std::u16string_view::npos; })) {
        trap.step(144, [&] {
          if (apply(cell)) cell.writeCombined(cell.resultBuffer());
        });
      }
    }
  }

 private:
  bool apply(PassCell& cell) {
    return rule_.apply(cell.text(), cell.resultBuffer()) == RuleOutcome::Result;
  }

  ExtractionRule rule_;
  std::u16string s_;
  // Kept from cell to cell: a failing search leaves the last position found.
  std::size_t found_ = std::u16string_view::npos;
};

}  // namespace

std::unique_ptr<CellSteps> userTextSteps(Rule rule, const RuleParameter& parameter) {
  const std::u16string s16 = text::toUtf16(parameter.text);
  return std::make_unique<UserTextSteps>(ExtractionRule(rule, s16, 0, OutputMode::SeparateFiles),
                                         s16);
}

}  // namespace gt
