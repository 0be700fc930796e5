#include "core/StoredChoices.h"

#include "core/NumberText.h"

namespace gt {
namespace {

constexpr std::string_view kRule = "Combo1";
constexpr std::string_view kSeparateFiles = "Option1";
constexpr std::string_view kCombinedFile = "Option2";
constexpr std::string_view kIntoFolder = "Option3";
constexpr std::string_view kBesideSource = "Option4";
constexpr std::string_view kOutputFolder = "Output Folder";
constexpr std::string_view kLastOutputBrowseFolder = "LastFolderDot";
constexpr std::string_view kScanExtension = "Extension";
constexpr std::string_view kLastScanFolder = "LastFolder";
constexpr std::string_view kSampleRecord = "Snapshot";

const char* selection(bool selected) {
  return selected ? "1" : "0";
}

}  // namespace

std::int16_t StoredChoices::ruleIndex() const {
  return integer16FromText(store_.read(kRule, 0));
}

void StoredChoices::setRuleIndex(int index) {
  store_.write(kRule, std::to_string(index));
}

bool StoredChoices::separateFilesSelected() const {
  return numberFromText(store_.read(kSeparateFiles, 1)) == 1.0;
}

bool StoredChoices::combinedFileSelected() const {
  return numberFromText(store_.read(kCombinedFile, 0)) == 1.0;
}

void StoredChoices::setOutputMode(bool separateFiles, bool combinedFile) {
  store_.write(kSeparateFiles, selection(separateFiles));
  store_.write(kCombinedFile, selection(combinedFile));
}

bool StoredChoices::intoFolderSelected() const {
  return truthFromText(store_.read(kIntoFolder, 1));
}

bool StoredChoices::besideSourceSelected() const {
  return truthFromText(store_.read(kBesideSource, 0));
}

void StoredChoices::setSavePlace(bool intoFolder, bool besideSource) {
  store_.write(kIntoFolder, selection(intoFolder));
  store_.write(kBesideSource, selection(besideSource));
}

std::string StoredChoices::outputFolder(std::string_view defaultFolder) const {
  return store_.read(kOutputFolder, defaultFolder);
}

void StoredChoices::setOutputFolder(std::string_view folder) {
  store_.write(kOutputFolder, folder);
}

std::string StoredChoices::lastOutputBrowseFolder() const {
  return store_.read(kLastOutputBrowseFolder, "");
}

void StoredChoices::setLastOutputBrowseFolder(std::string_view folder) {
  store_.write(kLastOutputBrowseFolder, folder);
}

std::string StoredChoices::scanExtension() const {
  return store_.read(kScanExtension, "xls");
}

void StoredChoices::setScanExtension(std::string_view extension) {
  store_.write(kScanExtension, extension);
}

std::string StoredChoices::lastScanFolder() const {
  return store_.read(kLastScanFolder, "");
}

void StoredChoices::setLastScanFolder(std::string_view folder) {
  store_.write(kLastScanFolder, folder);
}

std::string StoredChoices::sampleRecord(std::string_view whenMissing) const {
  return store_.read(kSampleRecord, whenMissing);
}

void StoredChoices::setSampleRecord(std::string_view record) {
  store_.write(kSampleRecord, record);
}

}  // namespace gt
