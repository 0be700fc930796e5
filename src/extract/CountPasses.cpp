// The statements of the rules that keep characters by count or position: the
// first-x, last-x, after-position and before-position rules.

#include <cstdint>
#include <utility>

#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"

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

  bool apply(PassCell& cell, OutputMode mode) const {
    const ExtractionRule& rule = mode == OutputMode::SeparateFiles ? separate : combined;
    return rule.apply(cell.text(), cell.resultBuffer()) == RuleOutcome::Result;
  }

  std::int16_t x;
  LengthTest test;
  ExtractionRule separate;
  ExtractionRule combined;
};

// [130] separate-files test, [132] length test, [134] write; [136] combined
// test, [138] length test, [140] write.
class CountSteps : public CellSteps {
 public:
  explicit CountSteps(CountRule rule) : rule_(std::move(rule)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    constexpr auto separate = OutputMode::SeparateFiles;
    constexpr auto combined = OutputMode::CombinedFile;
    if (trap.test(130, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      if (trap.test(132, [&] { return rule_.longEnoughFor(cell, separate); })) {
        trap.step(134, [&] {
          if (rule_.apply(cell, separate)) cell.writeSeparate(cell.resultBuffer());
        });
      }
    } else if (trap.test(136, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      if (trap.test(138, [&] { return rule_.longEnoughFor(cell, combined); })) {
        trap.step(140, [&] {
          if (rule_.apply(cell, combined)) cell.writeCombined(cell.resultBuffer());
        });
      }
    }
  }

 private:
  CountRule rule_;
};

// The last-x rule writes its result as text: [130] separate-files test,
// [132] length test, [134] text format, [136] write; [138] combined test,
// [140] length test, [142] text format, [144] write.
class LastXSteps : public CellSteps {
 public:
  explicit LastXSteps(CountRule rule) : rule_(std::move(rule)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    constexpr auto separate = OutputMode::SeparateFiles;
    constexpr auto combined = OutputMode::CombinedFile;
    if (trap.test(130, [&] { return cell.mode() == OutputMode::SeparateFiles; })) {
      if (trap.test(132, [&] { return rule_.longEnoughFor(cell, separate); })) {
        trap.step(134, [&] { cell.setTextFormatSeparate(); });
        trap.step(136, [&] {
          if (rule_.apply(cell, separate)) cell.writeSeparate(cell.resultBuffer());
        });
      }
    } else if (trap.test(138, [&] { return cell.mode() == OutputMode::CombinedFile; })) {
      if (trap.test(140, [&] { return rule_.longEnoughFor(cell, combined); })) {
        trap.step(142, [&] { cell.setTextFormatCombined(); });
        trap.step(144, [&] {
          if (rule_.apply(cell, combined)) cell.writeCombined(cell.resultBuffer());
        });
      }
    }
  }

 private:
  CountRule rule_;
};

}  // namespace

// The after- and before-position rules give a result for a text of exactly x
// units in separate files, but not in the combined file.
std::unique_ptr<CellSteps> countSteps(Rule rule, const RuleParameter& parameter) {
  const std::int16_t x = parameter.count;
  switch (rule) {
    case Rule::LastX:
      return std::make_unique<LastXSteps>(CountRule(rule, x, LengthTest::LongerThanX));
    case Rule::AfterPosition:
    case Rule::BeforePosition:
      return std::make_unique<CountSteps>(CountRule(rule, x, LengthTest::AtLeastXWhenSeparate));
    default:
      return std::make_unique<CountSteps>(CountRule(rule, x, LengthTest::LongerThanX));
  }
}

}  // namespace gt
