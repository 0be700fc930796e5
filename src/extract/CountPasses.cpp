// The statements of the rules that keep characters by count or position: the
// first-x, last-x, after-position and before-position rules.

#include <cstdint>
#include <utility>

#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"
#include "extract/PassSteps.h"
#include "extract/RuleTable.h"

namespace gt {
namespace {

// How a pass decides that a text is long enough for a result.
enum class LengthTest {
  LongerThanX,           // in both modes
  AtLeastXWhenSeparate,  // at least x units in separate files, more than x combined
};

bool longEnough(std::u16string_view text, std::int16_t x, LengthTest test, OutputMode mode) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (test == LengthTest::AtLeastXWhenSeparate && mode == OutputMode::SeparateFiles) {
    return length >= x;
  }
  return length > x;
}

// The rule applied in each output mode, with its length test.
struct CountRule {
  CountRule(Rule rule, std::int16_t x, LengthTest test)
      : x(x),
        test(test),
        separate(rule, {}, x, OutputMode::SeparateFiles),
        combined(rule, {}, x, OutputMode::CombinedFile) {}

  bool longEnoughFor(PassCell& cell, OutputMode mode) const {
    return longEnough(cell.text(), x, test, mode);
  }

  void write(PassCell& cell, OutputMode mode) const {
    cell.writeResultOf(mode == OutputMode::SeparateFiles ? separate : combined, mode);
  }

  std::int16_t x;
  LengthTest test;
  ExtractionRule separate;
  ExtractionRule combined;
};

// The cell steps of a count rule in one output mode: the test of the mode,
// the length test, the text format (the last-x rule alone writes its result
// as text; 0 for the others) and the write. Those of separate files come
// first, those of the combined file follow on.
struct ModeSteps {
  int modeTest;
  int lengthTest;
  int textFormat;
  int write;
};

constexpr ModeSteps modeSteps(bool asText, OutputMode mode) {
  const int stepsPerMode = asText ? 8 : 6;
  const int first =
      pass_steps::kFirstCellStep + (mode == OutputMode::CombinedFile ? stepsPerMode : 0);
  return asText ? ModeSteps{first, first + 2, first + 4, first + 6}
                : ModeSteps{first, first + 2, 0, first + 4};
}

class CountSteps : public CellSteps {
 public:
  CountSteps(CountRule rule, bool asText)
      : rule_(std::move(rule)),
        asText_(asText),
        separate_(modeSteps(asText, OutputMode::SeparateFiles)),
        combined_(modeSteps(asText, OutputMode::CombinedFile)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(separate_.modeTest, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      runIn(OutputMode::SeparateFiles, separate_, cell, trap);
    } else if (trap.test(combined_.modeTest,
                         [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      runIn(OutputMode::CombinedFile, combined_, cell, trap);
    }
  }

 private:
  void runIn(OutputMode mode, const ModeSteps& steps, PassCell& cell, ErrorTrap& trap) {
    const bool separate = mode == OutputMode::SeparateFiles;
    if (!trap.test(steps.lengthTest, [&] { return rule_.longEnoughFor(cell, mode); })) return;
    if (asText_) {
      trap.step(steps.textFormat,
                [&] { separate ? cell.setTextFormatSeparate() : cell.setTextFormatCombined(); });
    }
    trap.step(steps.write, [&] { rule_.write(cell, mode); });
  }

  CountRule rule_;
  bool asText_;
  ModeSteps separate_;
  ModeSteps combined_;
};

}  // namespace

// The after- and before-position rules give a result for a text of exactly x
// units in separate files, but not in the combined file.
std::unique_ptr<CellSteps> countSteps(Rule rule, const RuleParameter& parameter) {
  const std::int16_t x = parameter.count;
  switch (ruleInfo(rule).pass) {
    case RulePass::LastCount:
      return std::make_unique<CountSteps>(CountRule(rule, x, LengthTest::LongerThanX), true);
    case RulePass::Position:
      return std::make_unique<CountSteps>(CountRule(rule, x, LengthTest::AtLeastXWhenSeparate),
                                          false);
    case RulePass::Count:
    case RulePass::CharacterClass:
    case RulePass::UserText:
      break;
  }
  return std::make_unique<CountSteps>(CountRule(rule, x, LengthTest::LongerThanX), false);
}

}  // namespace gt
