#pragma once

// The job under test: a scripted window and dialogs, recorded reports, and an
// engine factory that counts the applications and workbooks the job holds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplicationTitle.h"
#include "core/Failure.h"
#include "job/ExtractionJob.h"
#include "spreadsheet/formats/FormatRegistry.h"
#include "support/RecordedReports.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedJobWindow.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"

namespace gt::job_test {

using namespace gt::test;
namespace fs = std::filesystem;

inline constexpr char kFolderMissing[] = "Folder does not exist. Please select another folder.";
inline constexpr char kNoEngine[] =
    "The spreadsheet engine could not start: The spreadsheet engine cannot start here";

// How many applications of the job are alive at once, and the most
// workbooks one of them holds; the job's threads update it as they go.
struct Census {
  std::atomic<int> applications{0};
  std::atomic<int> mostApplications{0};
  std::atomic<int> mostWorkbooksInOne{0};
};

inline void raiseTo(std::atomic<int>& most, int value) {
  int seen = most.load();
  while (value > seen && !most.compare_exchange_weak(seen, value)) {
  }
}

// The engine's own file formats, counted for the census. An application
// holds the only reference to its files, so they come and go with it; each
// reading and writing notes, on the thread that uses the application, how
// many workbooks it holds then.
class CountedFiles : public sheet::WorkbookFiles {
 public:
  explicit CountedFiles(Census& census) : census_(census) {
    raiseTo(census_.mostApplications, ++census_.applications);
  }
  ~CountedFiles() override { --census_.applications; }
  CountedFiles(const CountedFiles&) = delete;
  CountedFiles& operator=(const CountedFiles&) = delete;

  void heldBy(const sheet::Application& application) { application_ = &application; }

  std::unique_ptr<sheet::Workbook> open(const std::string& path) const override {
    noteHeld(1);  // the one being read joins those held
    return standard_->open(path);
  }
  std::unique_ptr<sheet::PreparedFile> prepare(const sheet::Workbook& book,
                                               const std::string& path) const override {
    noteHeld(0);
    return standard_->prepare(book, path);
  }
  std::unique_ptr<sheet::Workbook> openStreaming(
      const std::string& path, sheet::WorksheetListener& listener) const override {
    noteHeld(1);
    return standard_->openStreaming(path, listener);
  }
  std::unique_ptr<sheet::ResultStream> streamResult(const std::string& path) const override {
    noteHeld(0);
    return standard_->streamResult(path);
  }

 private:
  void noteHeld(int joining) const {
    raiseTo(census_.mostWorkbooksInOne, application_->workbookCount() + joining);
  }

  Census& census_;
  const sheet::Application* application_ = nullptr;
  std::shared_ptr<const sheet::WorkbookFiles> standard_ = sheet::FormatRegistry::standard();
};

// Called by the job's own thread and by its workers.
class CountingFactory : public sheet::ApplicationFactory {
 public:
  std::unique_ptr<sheet::Application> create() override {
    ++created;
    if (fails) throw Failure("The spreadsheet engine cannot start here");
    auto files = std::make_shared<CountedFiles>(census);
    auto application = std::make_unique<sheet::Application>(files);
    files->heldBy(*application);
    return application;
  }
  bool fails = false;
  std::atomic<int> created{0};
  Census census;
};

// A result of one sheet "Data" that holds only text in A1.
inline std::vector<SheetTexts> dataSheetWithA1(const std::string& text) {
  return {{"Data", {{{1, 1}, text}}}};
}

class Job : public ::testing::Test {
 protected:
  Job() { window.folderTextValue = out.path(); }

  // A workbook in the input folder with one sheet "Data".
  std::string input(const std::string& name, const std::vector<CellContent>& cells) {
    const std::string path = in.path(name);
    writeWorkbook(path, {{"Data", cells}});
    return path;
  }

  // Two files at once unless told otherwise, whatever the machine's cores.
  void start(sheet::EarlierFile earlier = sheet::EarlierFile::Overwrite, int jobs = 2) {
    ExtractionJob job(JobServices{window, dialogs, reports, factory, {}});
    job.onResultSaved([this](const std::string& path) { saved.push_back(path); });
    JobRequest request = JobRequest::fromWindow(window, earlier);
    request.jobs = jobs;
    job.run(request);
    EXPECT_FALSE(job.isRunning());
  }

  int reportsAt(int line, const std::string& fragment = "") const {
    const std::string where =
        "in Glyphtrawl2021/08/31.Form1.PushButton7_Click at line " + std::to_string(line);
    int count = 0;
    for (const std::string& report : reports.reports) {
      const std::size_t at = report.find(where);
      // The line number ends the locator line: the report ends, or a new line begins.
      const bool onThatLine = at != std::string::npos && (at + where.size() == report.size() ||
                                                          report[at + where.size()] == '\r');
      if (onThatLine && report.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  TestFolder in;
  TestFolder out;
  ScriptedJobWindow window;
  ScriptedDialogs dialogs;
  RecordedReports reports;
  CountingFactory factory;
  std::vector<std::string> saved;
};

// LibreOffice's lock file beside a file marks it open in a spreadsheet
// program.
inline void markOpen(const std::string& path) {
  const fs::path file(path);
  writeFile(file.parent_path() / (".~lock." + file.filename().string() + "#"), "user");
}

inline std::string openWarningFor(const std::string& name) {
  return "A workbook in the list is open in a spreadsheet program: " + name +
         ". It is recommended that you save and close it first.\r"
         "Changes not yet saved there are not in the file that is read.\r\n\r\n"
         "Would you like to proceed anyway?";
}

}  // namespace gt::job_test
