// The statements of the rules that keep or drop characters by class: the
// alphabet, numbers, alphanumeric, non-alphanumeric and user-characters rules.

#include <utility>

#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"

namespace gt {
namespace {

// [130] separate-files test, [132] write there, [134] combined test, [136]
// write there.
class CharacterClassSteps : public CellSteps {
 public:
  explicit CharacterClassSteps(ExtractionRule rule) : rule_(std::move(rule)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(130, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      trap.step(132, [&] {
        if (apply(cell)) cell.writeSeparate(cell.resultBuffer());
      });
    } else if (trap.test(134, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      trap.step(136, [&] {
        if (apply(cell)) cell.writeCombined(cell.resultBuffer());
      });
    }
  }

 private:
  bool apply(PassCell& cell) {
    return rule_.apply(cell.text(), cell.resultBuffer()) == RuleOutcome::Result;
  }

  ExtractionRule rule_;
};

}  // namespace

std::unique_ptr<CellSteps> characterClassSteps(Rule rule, const RuleParameter& parameter) {
  return std::make_unique<CharacterClassSteps>(
      ExtractionRule(rule, text::toUtf16(parameter.text), 0, OutputMode::SeparateFiles));
}

}  // namespace gt
