#include "job/JobOptions.h"

#include "core/ErrorNumbers.h"
#include "core/Failure.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"

namespace gt {
namespace {}  // namespace

JobOptions::JobOptions(OptionsView& view, StoredChoices& stored, Dialogs& dialogs,
                       ReportSink& reports)
    : view_(view), stored_(stored), dialogs_(dialogs), reports_(reports) {}

// A write the store refuses is let through to the trap the first time and
// passed over after that.
template <class Write>
void JobOptions::write(Write&& write) {
  try {
    std::forward<Write>(write)();
  } catch (const Failure&) {
    if (writeRefusalReported_) return;
    writeRefusalReported_ = true;
    throw;
  }
}

void JobOptions::storeOutputMode() {
  write([&] {
    stored_.setOutputMode(view_.isSelected(JobOption::SeparateFiles),
                          view_.isSelected(JobOption::CombinedFile));
  });
}

void JobOptions::storeSavePlace() {
  write([&] {
    stored_.setSavePlace(view_.isSelected(JobOption::IntoFolder),
                         view_.isSelected(JobOption::BesideSource));
  });
}

void JobOptions::ruleChosen() {
  ErrorTrap trap(reports_, locators::locatorOf(locators::kRuleChosen));
  trap.step(100, [&] { write([&] { stored_.setRuleIndex(view_.ruleIndex()); }); });
}

void JobOptions::outputModeChosen(JobOption chosen) {
  ErrorTrap trap(reports_, locators::locatorOf(chosen == JobOption::CombinedFile
                                                   ? locators::kCombinedFileChosen
                                                   : locators::kSeparateFilesChosen));
  trap.step(100, [&] { storeOutputMode(); });
}

// The folder box follows the save place at once, so the window always shows
// what the next start restores.
void JobOptions::savePlaceChosen() {
  view_.enableFolderBox(view_.isSelected(JobOption::IntoFolder));
  ErrorTrap trap(reports_, locators::locatorOf(locators::kSavePlaceChosen));
  trap.step(100, [&] { storeSavePlace(); });
}

void JobOptions::folderTextChanged() {
  ErrorTrap trap(reports_, locators::locatorOf(locators::kFolderTextChanged));
  trap.step(100, [&] { write([&] { stored_.setOutputFolder(view_.folderText()); }); });
}

void JobOptions::browseForOutputFolder() {
  ErrorTrap trap(reports_, locators::locatorOf(locators::kBrowseOutputFolder));
  std::string chosen;
  trap.step(100, [&] {
    chosen = dialogs_.browseForFolder("Please select folder:", stored_.lastOutputBrowseFolder());
  });
  if (trap.test(102, [&] { return chosen.empty(); })) return;
  trap.step(104, [&] { write([&] { stored_.setLastOutputBrowseFolder(chosen); }); });
  const std::string folder = chosen.back() != kNativeSeparator ? chosen + kNativeSeparator : chosen;
  trap.step(chosen.back() != kNativeSeparator ? 108 : 110, [&] {
    view_.showFolderText(folder);
    folderTextChanged();
  });
}

// Each restored choice is written back as the user's own change would write
// it, so after the first start the store holds every one of them; a write
// the store refuses is reported on the start-up's own line.
void JobOptions::restore(ErrorTrap& startUp, const std::string& defaultFolder) {
  reportRefusedWritesAgain();
  startUp.step(158, [&] {
    const int index = stored_.ruleIndex();
    if (index < -1 || index >= view_.ruleCount()) {
      raise(errors::kInvalidPropertyValue);
    }
    view_.showRuleIndex(index);
    write([&] { stored_.setRuleIndex(index); });
  });
  startUp.step(160, [&] {
    const bool selected = stored_.separateFilesSelected();
    view_.showSelected(JobOption::SeparateFiles, selected);
    if (selected) storeOutputMode();
  });
  startUp.step(162, [&] {
    const bool selected = stored_.combinedFileSelected();
    view_.showSelected(JobOption::CombinedFile, selected);
    if (selected) storeOutputMode();
  });
  startUp.step(164, [&] {
    const std::string folder = stored_.outputFolder(defaultFolder);
    if (folder == view_.folderText()) return;
    view_.showFolderText(folder);
    write([&] { stored_.setOutputFolder(folder); });
  });
  startUp.step(166,
               [&] { view_.showSelected(JobOption::IntoFolder, stored_.intoFolderSelected()); });
  startUp.step(
      168, [&] { view_.showSelected(JobOption::BesideSource, stored_.besideSourceSelected()); });
  if (startUp.test(170, [&] { return view_.isSelected(JobOption::IntoFolder); })) {
    startUp.step(172, [&] { view_.enableFolderBox(true); });
  } else {
    startUp.step(174, [&] { view_.enableFolderBox(false); });
  }
}

}  // namespace gt
