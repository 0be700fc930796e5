#pragma once

// The user's remembered choices as typed values over the settings store. The
// keys on disk are the window's control names, which earlier versions wrote
// and users' stores hold; each is spelled here and nowhere else. Reads convert
// the stored text and throw gt::Failure ("Type mismatch", "Overflow") when it
// does not convert, so the start-up step that reads it is reported.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/SettingsStore.h"

namespace gt {

class StoredChoices {
 public:
  explicit StoredChoices(SettingsStore& store) : store_(store) {}

  // The rule list's index (default 0).
  std::int16_t ruleIndex() const;
  void setRuleIndex(int index);

  // The output mode: separate files (default selected), combined file.
  bool separateFilesSelected() const;
  bool combinedFileSelected() const;
  void setOutputMode(bool separateFiles, bool combinedFile);

  // The save place: into the chosen folder (default), beside the input.
  bool intoFolderSelected() const;
  bool besideSourceSelected() const;
  void setSavePlace(bool intoFolder, bool besideSource);

  std::string outputFolder(std::string_view defaultFolder) const;
  void setOutputFolder(std::string_view folder);

  // The folder the output folder browser last chose.
  std::string lastOutputBrowseFolder() const;
  void setLastOutputBrowseFolder(std::string_view folder);

  // The folder scan's extension (default "xls") and last folder.
  std::string scanExtension() const;
  void setScanExtension(std::string_view extension);
  std::string lastScanFolder() const;
  void setLastScanFolder(std::string_view folder);

  // The scrambled record of the sample files; empty when there is none.
  std::string sampleRecord(std::string_view whenMissing = "") const;
  void setSampleRecord(std::string_view record);

  SettingsStore& store() { return store_; }

 private:
  SettingsStore& store_;
};

}  // namespace gt
