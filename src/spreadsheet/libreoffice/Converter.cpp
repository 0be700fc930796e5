#include "spreadsheet/libreoffice/Converter.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/io/TempFile.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "spreadsheet/libreoffice/ChildProcess.h"

namespace gt::sheet {
namespace fs = std::filesystem;

namespace {

constexpr const char kProgramVariable[] = "GLYPHTRAWL_SOFFICE";
constexpr size_t kMaxReportedOutput = 300;

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(std::string_view name) {
  const char* variable = std::getenv("PATH");
  const std::string_view search = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= search.size()) {
    const size_t end = std::min(search.find(':', start), search.size());
    const std::string_view folder = search.substr(start, end - start);
    // An empty entry means the current folder, never a place to run from.
    if (!folder.empty()) {
      const std::string candidate = std::string(folder) + "/" + std::string(name);
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The extension without dot, lowercased; empty when it is not plain
// letters and digits, so that it is safe inside a private file name.
std::string plainExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  const bool plain =
      extension.size() <= 8 && std::all_of(extension.begin(), extension.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      });
  return plain ? lowercase(extension) : std::string();
}

// LibreOffice takes its profile location as a file URL.
std::string fileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return url;
}

// What LibreOffice said last, preferring its own error line, to put into a
// failure's description.
std::string lastWords(const std::string& outputFile) {
  std::ifstream in(outputFile);
  std::string line;
  std::string lastLine;
  std::string lastError;
  while (std::getline(in, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty()) continue;
    lastLine = line;
    if (line.rfind("Error", 0) == 0) lastError = line;
  }
  std::string words = lastError.empty() ? lastLine : lastError;
  if (words.size() > kMaxReportedOutput) words = words.substr(0, kMaxReportedOutput) + "...";
  return words;
}

std::string withOutput(const std::string& text, const std::string& output) {
  return output.empty() ? text : text + "; it said: " + output;
}

// One LibreOffice run in a private work folder.
struct Conversion {
  std::string source;             // the file to convert; only read
  std::string convertTo;          // the argument of --convert-to
  std::string producedExtension;  // what the converted file is named with
  std::chrono::seconds timeLimit;
  std::string failurePrefix;  // "Cannot open 'book.xls': "
  std::string missingReason;  // what to say when LibreOffice is not there
};

[[noreturn]] void fail(const Conversion& conversion, const std::string& reason) {
  throw Failure(conversion.failurePrefix + reason);
}

// Converts inside work and returns the produced file's path there.
std::string convertInside(const TempFolder& work, const Conversion& conversion) {
  const std::string program = findLibreOffice();
  if (program.empty()) fail(conversion, conversion.missingReason);

  // The user's file is copied under a plain name first: LibreOffice never
  // sees (or locks) the original, and no file name can read as an option.
  const std::string extension = plainExtension(conversion.source);
  const std::string input = work.file(extension.empty() ? "source" : "source." + extension);
  const std::string outputFolder = work.file("out");
  const std::string profile = work.file("profile");
  std::error_code error;
  fs::copy_file(conversion.source, input, fs::copy_options::overwrite_existing, error);
  if (error) fail(conversion, "the file cannot be read (" + error.message() + ")");
  fs::create_directory(outputFolder, error);
  if (error) fail(conversion, "no temporary folder for LibreOffice (" + error.message() + ")");

  const std::vector<std::string> arguments = {program,
                                              "--headless",
                                              "--norestore",
                                              "--nolockcheck",
                                              "-env:UserInstallation=" + fileUrl(profile),
                                              "--convert-to",
                                              conversion.convertTo,
                                              "--outdir",
                                              outputFolder,
                                              input};
  const std::string log = work.file("output.txt");
  const ChildOutcome outcome = runChild(arguments, log, conversion.timeLimit);
  if (!outcome.started) {
    if (outcome.startError == ENOENT || outcome.startError == EACCES) {
      fail(conversion, conversion.missingReason);
    }
    fail(conversion, std::string("LibreOffice could not be started (") +
                         std::strerror(outcome.startError) + ")");
  }
  if (outcome.timedOut) {
    const auto seconds = conversion.timeLimit.count();
    fail(conversion, "LibreOffice did not finish converting it within " + std::to_string(seconds) +
                         (seconds == 1 ? " second" : " seconds"));
  }
  if (!outcome.exited) {
    fail(conversion,
         withOutput("LibreOffice ended abnormally (signal " + std::to_string(outcome.signal) + ")",
                    lastWords(log)));
  }
  if (outcome.exitStatus != 0) {
    fail(conversion, withOutput("LibreOffice failed to convert it (exit status " +
                                    std::to_string(outcome.exitStatus) + ")",
                                lastWords(log)));
  }
  const std::string produced = outputFolder + "/source." + conversion.producedExtension;
  if (!fs::is_regular_file(produced, error)) {
    fail(conversion, withOutput("LibreOffice could not convert it; it may be damaged or in a "
                                "format LibreOffice does not read",
                                lastWords(log)));
  }
  return produced;
}

// Moves a file, copying when it must cross file systems.
void moveFile(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) throw fs::filesystem_error("cannot write the converted file", to, error);
  fs::remove(from, error);
}

struct SaveFilter {
  std::string_view extension;
  std::string_view convertTo;
  std::string_view producedExtension;
};

// An .xlt file is an .xls file under another name: both take the xls filter.
constexpr SaveFilter kSaveFilters[] = {
    {"xls", "xls:MS Excel 97", "xls"},
    {"xlt", "xls:MS Excel 97", "xls"},
    {"ods", "ods:calc8", "ods"},
    {"ots", "ots:calc8_template", "ots"},
};

const SaveFilter* saveFilterFor(const std::string& extension) {
  const std::string wanted = lowercase(extension);
  for (const SaveFilter& filter : kSaveFilters) {
    if (filter.extension == wanted) return &filter;
  }
  return nullptr;
}

}  // namespace

std::chrono::seconds conversionTimeLimit() {
  const char* text = std::getenv("GLYPHTRAWL_SOFFICE_TIMEOUT");
  if (text == nullptr) return kConversionTimeLimit;
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || seconds <= 0) return kConversionTimeLimit;
  return std::chrono::seconds(seconds);
}

std::string findLibreOffice() {
  const char* chosen = std::getenv(kProgramVariable);
  if (chosen != nullptr && *chosen != '\0') return isExecutableFile(chosen) ? chosen : "";
  for (std::string_view name : {"soffice", "libreoffice"}) {
    std::string found = findOnPath(name);
    if (!found.empty()) return found;
  }
  return {};
}

std::string convertWithLibreOffice(const std::string& source, const std::string& targetExtension,
                                   const std::string& outDir, std::chrono::seconds timeLimit) {
  const std::string extension = lowercase(targetExtension);
  const Conversion conversion{source,
                              extension,
                              extension,
                              timeLimit,
                              "Cannot open '" + fs::path(source).filename().string() + "': ",
                              "LibreOffice is needed to read this format and is not installed"};
  const std::string result =
      (fs::path(outDir) / (fs::path(source).stem().string() + "." + extension)).string();
  std::error_code error;
  if (fs::equivalent(source, result, error)) {
    fail(conversion, "the converted file would take the place of the file itself");
  }
  const TempFolder work("glyphtrawl-convert");
  const std::string produced = convertInside(work, conversion);
  try {
    moveFile(produced, result);
  } catch (const fs::filesystem_error& error) {
    fail(conversion, std::string("the converted file cannot be kept (") + error.what() + ")");
  }
  return result;
}

bool canSaveWithLibreOffice(const std::string& extension) {
  return saveFilterFor(extension) != nullptr;
}

void convertForSaving(const std::string& xlsxFile, const std::string& extension,
                      const std::string& outputFile, const std::string& prefix,
                      std::chrono::seconds timeLimit) {
  const SaveFilter* filter = saveFilterFor(extension);
  if (filter == nullptr) {
    throw Failure(prefix + "LibreOffice cannot write the format '" + extension + "'");
  }
  const Conversion conversion{xlsxFile,
                              std::string(filter->convertTo),
                              std::string(filter->producedExtension),
                              timeLimit,
                              prefix,
                              "LibreOffice is needed to write this format and is not installed"};
  const TempFolder work("glyphtrawl-convert");
  const std::string produced = convertInside(work, conversion);
  try {
    moveFile(produced, outputFile);
  } catch (const fs::filesystem_error& error) {
    fail(conversion, std::string("the file cannot be written (") + error.what() + ")");
  }
}

}  // namespace gt::sheet
