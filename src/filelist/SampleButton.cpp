#include <vector>

#include "core/Dialogs.h"
#include "core/ErrorTrap.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "filelist/FileListHandlers.h"
#include "filelist/ListEntries.h"
#include "filelist/SampleFiles.h"

namespace gt {
namespace {

constexpr char kOpenSamplesQuestion[] =
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?";

std::vector<std::string> entriesOf(const FileListView& list) {
  std::vector<std::string> entries;
  for (int position = 1; position <= list.count(); ++position) {
    entries.push_back(list.text(position));
  }
  return entries;
}

std::vector<std::string> splitRecord(const std::string& record) {
  std::vector<std::string> parts;
  if (record.empty()) {
    return parts;
  }
  std::size_t start = 0;
  for (std::size_t bar = record.find('|'); bar != std::string::npos;
       bar = record.find('|', start)) {
    parts.push_back(record.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(record.substr(start));
  return parts;
}

}  // namespace

void FileListHandlers::addSampleFiles() {
  ErrorTrap trap(seams_.reports, locators::locatorOf(locators::kAddSamples));
  trap.step(100, [&] { loadSampleFiles(); });
}

void FileListHandlers::loadSampleFiles() {
  // A record that was never made reads as the text of false, which names no file.
  const std::string stored = choices_.sampleRecord("False");
  const EventPump pump = [this] { seams_.window.processEvents(); };
  for (const std::string& path : splitRecord(UnscrambleText(stored, kSnapshotKey, pump))) {
    if (pathExists(path) && !listContains(entriesOf(seams_.list), path)) {
      seams_.list.add(path);
    }
  }
  const Answer answer = seams_.dialogs.messageBox(kOpenSamplesQuestion, Buttons::YesNo, Icon::None,
                                                  seams_.applicationTitle);
  if (answer == Answer::Yes) {
    seams_.dialogs.openInShell(SamplesFolder(seams_.programFolder) + kNativeSeparator);
  }
}

}  // namespace gt
