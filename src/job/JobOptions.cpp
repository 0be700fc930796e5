#include "job/JobOptions.h"

#include "core/ErrorNumbers.h"
#include "core/Failure.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"

namespace gt {
namespace {

// The numbered steps of the option handlers. An error report names the step
// that failed ("... at line 104"), so each number stays as users and support
// know it.
namespace option_steps {
// A choice of rule, output mode, save place or folder text: its write to the
// store.
inline constexpr int kStoreChoice = 100;
// The output folder browser.
inline constexpr int kBrowse = 100;
inline constexpr int kNothingChosenTest = 102;
inline constexpr int kStoreBrowseFolder = 104;
inline constexpr int kShowFolderWithSeparator = 108;  // a separator added to the chosen folder
inline constexpr int kShowFolderAsChosen = 110;       // the root, which ends in one already
// The choices restored at start-up, numbered in the start-up's own report.
inline constexpr int kRestoreRule = 158;
inline constexpr int kRestoreSeparateFiles = 160;
inline constexpr int kRestoreCombinedFile = 162;
inline constexpr int kRestoreOutputFolder = 164;
inline constexpr int kRestoreIntoFolder = 166;
inline constexpr int kRestoreBesideSource = 168;
inline constexpr int kIntoFolderTest = 170;
inline constexpr int kEnableFolderBox = 172;
inline constexpr int kDisableFolderBox = 174;
}  // namespace option_steps

}  // namespace

using namespace option_steps;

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
  trap.step(kStoreChoice, [&] { write([&] { stored_.setRuleIndex(view_.ruleIndex()); }); });
}

void JobOptions::outputModeChosen(JobOption chosen) {
  ErrorTrap trap(reports_, locators::locatorOf(chosen == JobOption::CombinedFile
                                                   ? locators::kCombinedFileChosen
                                                   : locators::kSeparateFilesChosen));
  trap.step(kStoreChoice, [&] { storeOutputMode(); });
}

// The folder box follows the save place at once, so the window always shows
// what the next start restores.
void JobOptions::savePlaceChosen() {
  view_.enableFolderBox(view_.isSelected(JobOption::IntoFolder));
  ErrorTrap trap(reports_, locators::locatorOf(locators::kSavePlaceChosen));
  trap.step(kStoreChoice, [&] { storeSavePlace(); });
}

void JobOptions::folderTextChanged() {
  ErrorTrap trap(reports_, locators::locatorOf(locators::kFolderTextChanged));
  trap.step(kStoreChoice, [&] { write([&] { stored_.setOutputFolder(view_.folderText()); }); });
}

void JobOptions::browseForOutputFolder() {
  ErrorTrap trap(reports_, locators::locatorOf(locators::kBrowseOutputFolder));
  std::string chosen;
  trap.step(kBrowse, [&] {
    chosen = dialogs_.browseForFolder("Please select folder:", stored_.lastOutputBrowseFolder());
  });
  if (trap.test(kNothingChosenTest, [&] { return chosen.empty(); })) return;
  trap.step(kStoreBrowseFolder, [&] { write([&] { stored_.setLastOutputBrowseFolder(chosen); }); });
  const std::string folder = chosen.back() != kNativeSeparator ? chosen + kNativeSeparator : chosen;
  trap.step(chosen.back() != kNativeSeparator ? kShowFolderWithSeparator : kShowFolderAsChosen,
            [&] {
              view_.showFolderText(folder);
              folderTextChanged();
            });
}

// Each restored choice is written back as the user's own change would write
// it, so after the first start the store holds every one of them; a write
// the store refuses is reported on the start-up's own line.
void JobOptions::restore(ErrorTrap& startUp, const std::string& defaultFolder) {
  reportRefusedWritesAgain();
  startUp.step(kRestoreRule, [&] {
    const int index = stored_.ruleIndex();
    if (index < -1 || index >= view_.ruleCount()) {
      raise(errors::kInvalidPropertyValue);
    }
    view_.showRuleIndex(index);
    write([&] { stored_.setRuleIndex(index); });
  });
  startUp.step(kRestoreSeparateFiles, [&] {
    const bool selected = stored_.separateFilesSelected();
    view_.showSelected(JobOption::SeparateFiles, selected);
    if (selected) storeOutputMode();
  });
  startUp.step(kRestoreCombinedFile, [&] {
    const bool selected = stored_.combinedFileSelected();
    view_.showSelected(JobOption::CombinedFile, selected);
    if (selected) storeOutputMode();
  });
  startUp.step(kRestoreOutputFolder, [&] {
    const std::string folder = stored_.outputFolder(defaultFolder);
    if (folder == view_.folderText()) return;
    view_.showFolderText(folder);
    write([&] { stored_.setOutputFolder(folder); });
  });
  startUp.step(kRestoreIntoFolder,
               [&] { view_.showSelected(JobOption::IntoFolder, stored_.intoFolderSelected()); });
  startUp.step(kRestoreBesideSource, [&] {
    view_.showSelected(JobOption::BesideSource, stored_.besideSourceSelected());
  });
  if (startUp.test(kIntoFolderTest, [&] { return view_.isSelected(JobOption::IntoFolder); })) {
    startUp.step(kEnableFolderBox, [&] { view_.enableFolderBox(true); });
  } else {
    startUp.step(kDisableFolderBox, [&] { view_.enableFolderBox(false); });
  }
}

}  // namespace gt
