#include "job/JobChoices.h"

namespace gt {

JobChoices JobChoices::takeFrom(JobWindow& window) {
  JobChoices choices;
  choices.ruleIndex = window.ruleIndex();
  const bool option1 = window.separateFilesSelected();
  const bool option2 = window.combinedFileSelected();
  choices.combinedFile = option2 && !option1;
  choices.separateFiles = !choices.combinedFile;
  choices.saveToFolder = window.saveToFolderSelected();
  choices.saveBesideSource = !choices.saveToFolder;
  choices.folderText = window.outputFolderText();
  const int count = window.fileCount();
  choices.files.reserve(count > 0 ? static_cast<std::size_t>(count) : 0U);
  for (int position = 1; position <= count; ++position) {
    choices.files.push_back(window.fileText(position));
  }
  return choices;
}

}  // namespace gt
