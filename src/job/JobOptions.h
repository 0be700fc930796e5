#pragma once

// The handlers of the job options: each choice is stored the moment it
// changes, start-up restores them, and the output folder can be chosen with
// the folder browser. They work through the options view, the stored choices
// and the dialogs, and run without a window.

#include <string>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/ReportSink.h"
#include "core/StoredChoices.h"
#include "job/OptionsView.h"

namespace gt {

class JobOptions {
 public:
  JobOptions(OptionsView& view, StoredChoices& stored, Dialogs& dialogs, ReportSink& reports);

  void ruleChosen();
  // One of the two output mode buttons was chosen.
  void outputModeChosen(JobOption chosen);
  // One of the two save place buttons was chosen; the folder box follows.
  void savePlaceChosen();
  void folderTextChanged();
  void browseForOutputFolder();

  // The start-up's lines 158 to 174, reported under the start-up's trap;
  // defaultFolder is the output folder when the store holds none.
  void restore(ErrorTrap& startUp, const std::string& defaultFolder);

  // A store that refuses writes is reported once, not at every keystroke;
  // each job and each start-up report it once again.
  void reportRefusedWritesAgain() { writeRefusalReported_ = false; }

 private:
  template <class Write>
  void write(Write&& write);
  void storeOutputMode();
  void storeSavePlace();

  OptionsView& view_;
  StoredChoices& stored_;
  Dialogs& dialogs_;
  ReportSink& reports_;
  bool writeRefusalReported_ = false;
};

}  // namespace gt
