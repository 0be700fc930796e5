// The statements of the rules that keep or drop characters by class: the
// alphabet, numbers, alphanumeric, non-alphanumeric and user-characters rules.

#include <utility>

#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"
#include "extract/PassSteps.h"

namespace gt {
namespace {

// The cell steps: the separate-files test and the write there, the combined
// test and the write there.
constexpr int kSeparateTest = pass_steps::kFirstCellStep;
constexpr int kWriteSeparate = kSeparateTest + 2;
constexpr int kCombinedTest = kSeparateTest + 4;
constexpr int kWriteCombined = kSeparateTest + 6;

class CharacterClassSteps : public CellSteps {
 public:
  explicit CharacterClassSteps(ExtractionRule rule) : rule_(std::move(rule)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(kSeparateTest, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      trap.step(kWriteSeparate, [&] { cell.writeResultOf(rule_, OutputMode::SeparateFiles); });
    } else if (trap.test(kCombinedTest, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      trap.step(kWriteCombined, [&] { cell.writeResultOf(rule_, OutputMode::CombinedFile); });
    }
  }

 private:
  ExtractionRule rule_;
};

}  // namespace

std::unique_ptr<CellSteps> characterClassSteps(Rule rule, const RuleParameter& parameter) {
  return std::make_unique<CharacterClassSteps>(
      ExtractionRule(rule, text::toUtf16(parameter.text), 0, OutputMode::SeparateFiles));
}

}  // namespace gt
