// The statements of the rules that cut a cell's text at the first occurrence
// of a typed text: the after-text and before-text rules.

#include <cstddef>
#include <string>
#include <utility>

#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"
#include "extract/PassSteps.h"

namespace gt {
namespace {

// The cell steps: the separate-files test, the search for s, the found test
// and the write; the same from the combined test on.
constexpr int kSeparateTest = pass_steps::kFirstCellStep;
constexpr int kFindSeparate = kSeparateTest + 2;
constexpr int kFoundSeparate = kSeparateTest + 4;
constexpr int kWriteSeparate = kSeparateTest + 6;
constexpr int kCombinedTest = kSeparateTest + 8;
constexpr int kFindCombined = kSeparateTest + 10;
constexpr int kFoundCombined = kSeparateTest + 12;
constexpr int kWriteCombined = kSeparateTest + 14;

class UserTextSteps : public CellSteps {
 public:
  UserTextSteps(ExtractionRule rule, std::u16string s) : rule_(std::move(rule)), s_(std::move(s)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(kSeparateTest, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      trap.step(kFindSeparate, [&] { found_ = cell.text().find(s_); });
      if (trap.test(kFoundSeparate, [&] { return found_ != std::u16string_view::npos; })) {
        trap.step(kWriteSeparate, [&] { cell.writeResultOf(rule_, OutputMode::SeparateFiles); });
      }
    } else if (trap.test(kCombinedTest, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      trap.step(kFindCombined, [&] { found_ = cell.text().find(s_); });
      if (trap.test(kFoundCombined, [&] { return found_ != std::u16string_view::npos; })) {
        trap.step(kWriteCombined, [&] { cell.writeResultOf(rule_, OutputMode::CombinedFile); });
      }
    }
  }

 private:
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
