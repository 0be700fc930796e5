// The five passes whose rule keeps or drops characters by class: the
// alphabet, numbers, alphanumeric, non-alphanumeric and user-characters rules.

#include <utility>

#include "extract/ExtractionRule.h"
#include "extract/PassSkeleton.h"
#include "extract/RuleTable.h"
#include "extract/TextEncoding.h"

namespace gt {
namespace {

constexpr int kAlphabet = 0;
constexpr int kNumbers = 1;
constexpr int kAlphanumeric = 2;
constexpr int kNonAlphanumeric = 3;
constexpr int kUserCharacters = 4;

// [130] separate-files test, [132] write there, [134] combined test, [136]
// write there.
class CharacterClassSteps : public CellSteps {
 public:
  explicit CharacterClassSteps(ExtractionRule rule) : rule_(std::move(rule)) {}

  void run(PassCell& cell, ErrorTrap& trap) override {
    if (trap.test(130, [&] { return cell.window().separateFilesSelected(); })) {
      trap.step(132, [&] {
        if (apply(cell)) cell.writeSeparate(cell.resultBuffer());
      });
    } else if (trap.test(134, [&] { return cell.window().combinedFileSelected(); })) {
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

void runCharacterClassPass(int modeIndex, std::u16string_view userCharacters,
                           sheet::Workbook& source, ResultWorkbook& result, PassWindow& window,
                           ReportSink& reports) {
  CharacterClassSteps steps(
      ExtractionRule(modeIndex, userCharacters, 0, OutputMode::SeparateFiles));
  runWorksheetPass(kRuleTable[modeIndex].procedureName, source, result, window, reports, steps);
}

}  // namespace

void extractAlphabetCharacters(sheet::Workbook& source, ResultWorkbook& result, PassWindow& window,
                               ReportSink& reports) {
  runCharacterClassPass(kAlphabet, {}, source, result, window, reports);
}

void extractNumericCharacters(sheet::Workbook& source, ResultWorkbook& result, PassWindow& window,
                              ReportSink& reports) {
  runCharacterClassPass(kNumbers, {}, source, result, window, reports);
}

void extractAlphaNumericCharacters(sheet::Workbook& source, ResultWorkbook& result,
                                   PassWindow& window, ReportSink& reports) {
  runCharacterClassPass(kAlphanumeric, {}, source, result, window, reports);
}

void extractNonAlphaNumericCharacters(sheet::Workbook& source, ResultWorkbook& result,
                                      PassWindow& window, ReportSink& reports) {
  runCharacterClassPass(kNonAlphanumeric, {}, source, result, window, reports);
}

void extractUserDefineCharacters(sheet::Workbook& source, std::string s, ResultWorkbook& result,
                                 PassWindow& window, ReportSink& reports) {
  runCharacterClassPass(kUserCharacters, toUtf16(s), source, result, window, reports);
}

}  // namespace gt
