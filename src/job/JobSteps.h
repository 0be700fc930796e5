#pragma once

// The numbered steps of the "Start Extracting" command. An error report names
// the step that failed ("... at line 264"), so each number stays as users and
// support know it: each is named here, once, beside what its step does.

#include "extract/RuleTable.h"

namespace gt::job_steps {

// Before any file is touched.
inline constexpr int kFolderMissingTest = 106;    // the chosen output folder does not exist
inline constexpr int kOpenWorkbookWarning = 108;  // a file the job uses is open elsewhere
inline constexpr int kEngineStartTest = 110;      // the engine cannot start
inline constexpr int kCreateEngine = 112;
inline constexpr int kAddCombinedWorkbook = 116;
inline constexpr int kCountCombinedSheets = 118;  // the blank sheets it was created with
inline constexpr int kCombinedIntoFolder = 122;   // where the combined file goes
inline constexpr int kCombinedBesideSource = 126;

// The parameter: a test of the rule and a prompt for each rule that takes
// one, the first rule's at these steps, each next rule's this many on.
inline constexpr int kFirstParameterTest = 130;
inline constexpr int kFirstParameterPrompt = 132;
inline constexpr int kParameterStepsApart = 4;

// The first steps of every file.
inline constexpr int kPumpBeforeFile = 160;
inline constexpr int kSetBusy = 162;
inline constexpr int kFileProgress = 164;
inline constexpr int kFileCaption = 168;
inline constexpr int kSeparateIntoFolder = 174;  // where a file's result goes
inline constexpr int kSeparateBesideSource = 178;
inline constexpr int kAddSeparateWorkbook = 182;
inline constexpr int kCountSeparateSheets = 184;
inline constexpr int kPumpBeforeOpen = 186;
inline constexpr int kOpenTemplate = 190;  // an .xlt, opened to be edited
inline constexpr int kOpenWorkbook = 192;

// The call of the rule's pass: the rules without parameter at 198, 202, 206
// and 210 (each two after the test of its index), the others from 216 on by
// six (each four after its test).
constexpr int ruleCallStep(Rule rule) {
  constexpr int kFirstTestWithoutParameter = 196;
  constexpr int kFirstTestWithParameter = 212;
  const int index = indexOf(rule);
  const int firstPrompted = firstPromptedRule();
  if (index < firstPrompted) return kFirstTestWithoutParameter + 4 * index + 2;
  return kFirstTestWithParameter + 6 * (index - firstPrompted) + 4;
}

// The clean-up of a result workbook: its sheets counted, the test that a
// result sheet was added, and the deletion of each created blank sheet.
struct TidySteps {
  int count;
  int test;
  int deleteBlank;
};
inline constexpr TidySteps kTidySeparate{256, 258, 262};
inline constexpr TidySteps kTidyCombined{270, 272, 276};

inline constexpr int kSaveResult = 264;  // a file's result, and its naming
inline constexpr int kSaveCombined = 278;

// The closing steps.
inline constexpr int kQuitEngine = 280;
inline constexpr int kReleaseEngine = 282;
inline constexpr int kNotBusy = 284;
inline constexpr int kResetProgress = 286;
inline constexpr int kResetCaption = 288;
inline constexpr int kDoneMessage = 296;
inline constexpr int kEngineStartMessage = 298;
inline constexpr int kFolderMissingMessage = 300;

}  // namespace gt::job_steps
