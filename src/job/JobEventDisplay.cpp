#include "job/JobEventDisplay.h"

#include <optional>
#include <thread>
#include <utility>
#include "job/JobSteps.h"

namespace gt {
namespace {

// The window's events run at least this often while a job waits for its
// files, and captions are shown at most this often.
constexpr auto kEventInterval = std::chrono::milliseconds(20);
constexpr auto kCaptionInterval = std::chrono::milliseconds(50);

}  // namespace

void JobEventDisplay::show(FileEvents& events) {
  for (;;) {
    std::optional<FileEvent> event = events.pop(kEventInterval);
    if (!event) {
      flushCaption(false);
      pump();
      continue;
    }
    if (event->kind == FileEvent::Kind::Finished) {
      flushCaption(true);
      return;
    }
    showOne(std::move(*event));
    if (Clock::now() - lastPump_ >= kEventInterval) pump();
  }
}

void JobEventDisplay::waitFor(const std::function<bool()>& done) {
  while (!done()) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void JobEventDisplay::showOne(FileEvent event) {
  using Kind = FileEvent::Kind;
  switch (event.kind) {
    case Kind::ProgressText:
      pendingCaption_ = std::move(event.text);
      captionPending_ = true;
      flushCaption(false);
      return;
    case Kind::Refresh:
      refreshPending_ = true;
      flushCaption(false);
      return;
    case Kind::ProcessEvents:
      flushCaption(true);
      pump();
      return;
    default:
      break;
  }
  flushCaption(true);
  switch (event.kind) {
    case Kind::Busy:
      progress_.setBusy(event.value != 0);
      break;
    case Kind::ProgressValue:
      progress_.setProgressValue(event.value);
      break;
    case Kind::Report:
      run_.services.reports.showReport(event.text);
      break;
    case Kind::Note:
      run_.addNote(event.text);
      break;
    case Kind::ResultReady:
      trap_.step(job_steps::kSaveResult, [&] { run_.commit(*event.prepared, event.wantedPath); });
      break;
    default:
      break;
  }
}

// A caption shown before another event, so that the order holds, is set at
// once but repainted only when the last repaint is 50 ms old; otherwise the
// next run of the window's events paints it. A list of small files would
// else repaint the bar for every file, which costs the window's thread more
// than the files' work costs the workers.
void JobEventDisplay::flushCaption(bool now) {
  if (!captionPending_ && !refreshPending_) return;
  const bool due = Clock::now() - lastCaption_ >= kCaptionInterval;
  if (!now && !due) return;
  if (captionPending_) progress_.setProgressText(pendingCaption_);
  captionPending_ = false;
  if (!due) return;
  if (refreshPending_) progress_.refresh();
  refreshPending_ = false;
  lastCaption_ = Clock::now();
}

void JobEventDisplay::pump() {
  progress_.processEvents();
  lastPump_ = Clock::now();
}

}  // namespace gt
