#pragma once

// Everything a job works from, taken once when it starts: a change in the
// window while the job runs waits for the next job, so one job never mixes
// two modes.

#include <optional>
#include <string>
#include <vector>

#include "extract/WorksheetPass.h"
#include "job/JobWindow.h"
#include "spreadsheet/io/EarlierFile.h"

namespace gt {

struct JobRequest {
  // The rule list's index, 0 to 10; any other value runs no rule.
  int ruleIndex = -1;
  // The rule's parameter, when the caller has it already (checked before the
  // job starts): the job then asks for nothing. Absent: the job prompts for
  // it, if the rule takes one.
  std::optional<RuleParameter> parameter;
  // One combined result workbook, or one result workbook per listed file.
  bool combinedFile = false;
  // Results beside each listed file (beside the first one for the combined
  // file), or into outputFolder.
  bool besideSource = true;
  std::string outputFolder;
  std::vector<std::string> files;
  // What becomes of an earlier result that a new one replaces.
  sheet::EarlierFile earlierResults = sheet::EarlierFile::Overwrite;
  // How many files are worked on at once (the results and what is shown come
  // in list order whatever the number).
  int jobs = 1;

  // The options as the window shows them. Separate files unless only the
  // combined file is selected; into the folder only when it is selected,
  // since without a folder no name can be formed.
  // The window works on as many files at once as the machine has cores.
  static JobRequest fromWindow(const JobWindow& window, sheet::EarlierFile earlierResults);
};

}  // namespace gt
