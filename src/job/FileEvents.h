#pragma once

// What the work on one listed file shows the user, in the order it happened,
// handed from the thread that does the work to the one that shows it. Files
// are worked on in parallel; their events are shown one file after the
// other, in list order, so the user sees what a job on one thread shows.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/ReportSink.h"
#include "job/JobProgress.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt {

struct FileEvent {
  enum class Kind {
    Busy,           // value: 1 busy, 0 not
    ProgressValue,  // value
    ProgressText,   // text
    Refresh,
    ProcessEvents,  // a point where the window's events are to run
    Report,         // text: an error report
    Note,           // text: a warning said with "Done." (a damaged file opened in part)
    ResultReady,    // a result written beside wantedPath, to be given its name
    Finished,       // the file is done with; nothing follows
  };
  Kind kind = Kind::Finished;
  int value = 0;
  std::string text;
  std::string wantedPath;
  std::unique_ptr<sheet::PreparedFile> prepared;
};

class FileEvents {
 public:
  // Never waits. A caption that follows a caption (with at most a refresh
  // between) takes its place, so a file whose events wait to be shown holds
  // only its latest caption.
  void push(FileEvent event);
  // The next event; nothing when none came within timeout.
  std::optional<FileEvent> pop(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<FileEvent> events_;
};

// The progress display and report sink of the work on one file, recording
// into its events. The pass's per-row event runs are left out: the thread that
// shows the events lets the window's events run on its own.
class FileEventRecorder : public JobProgress, public ReportSink {
 public:
  explicit FileEventRecorder(FileEvents& events) : events_(events) {}

  void setProgressText(const std::string& text) override;
  void refresh() override;
  void processEvents() override;
  void setProgressValue(int value) override;
  void setBusy(bool busy) override;
  void showReport(const std::string& message) override;

  // The face the worksheet pass gets: its event runs go nowhere.
  PassProgress& forPass() { return passProgress_; }

  void note(const std::string& text) { push(FileEvent::Kind::Note, 0, text); }
  void resultReady(std::string wantedPath, std::unique_ptr<sheet::PreparedFile> prepared);
  void finished();

 private:
  class PassSide : public PassProgress {
   public:
    explicit PassSide(FileEventRecorder& recorder) : recorder_(recorder) {}
    void setProgressText(const std::string& text) override { recorder_.setProgressText(text); }
    void refresh() override { recorder_.refresh(); }
    void processEvents() override {}

   private:
    FileEventRecorder& recorder_;
  };

  void push(FileEvent::Kind kind, int value = 0, std::string text = {});

  FileEvents& events_;
  PassSide passProgress_{*this};
};

}  // namespace gt
