#include "job/FileEvents.h"

#include <utility>

namespace gt {

void FileEvents::push(FileEvent event) {
  {
    const std::lock_guard lock(mutex_);
    using Kind = FileEvent::Kind;
    const std::size_t count = events_.size();
    if (event.kind == Kind::ProgressText && count > 0) {
      FileEvent& last = events_.back();
      if (last.kind == Kind::ProgressText) {
        last.text = std::move(event.text);
        return;
      }
      if (last.kind == Kind::Refresh && count > 1 &&
          events_[count - 2].kind == Kind::ProgressText) {
        events_[count - 2].text = std::move(event.text);
        return;
      }
    }
    if (event.kind == Kind::Refresh && count > 0 && events_.back().kind == Kind::Refresh) return;
    events_.push_back(std::move(event));
  }
  arrived_.notify_one();
}

std::optional<FileEvent> FileEvents::pop(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); })) return std::nullopt;
  FileEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void FileEventRecorder::push(FileEvent::Kind kind, int value, std::string text) {
  FileEvent event;
  event.kind = kind;
  event.value = value;
  event.text = std::move(text);
  events_.push(std::move(event));
}

void FileEventRecorder::setProgressText(const std::string& text) {
  push(FileEvent::Kind::ProgressText, 0, text);
}

void FileEventRecorder::refresh() {
  push(FileEvent::Kind::Refresh);
}

void FileEventRecorder::processEvents() {
  push(FileEvent::Kind::ProcessEvents);
}

void FileEventRecorder::setProgressValue(int value) {
  push(FileEvent::Kind::ProgressValue, value);
}

void FileEventRecorder::setBusy(bool busy) {
  push(FileEvent::Kind::Busy, busy ? 1 : 0);
}

void FileEventRecorder::showReport(const std::string& message) {
  push(FileEvent::Kind::Report, 0, message);
}

void FileEventRecorder::resultReady(std::string wantedPath,
                                    std::unique_ptr<sheet::PreparedFile> prepared) {
  FileEvent event;
  event.kind = FileEvent::Kind::ResultReady;
  event.wantedPath = std::move(wantedPath);
  event.prepared = std::move(prepared);
  events_.push(std::move(event));
}

void FileEventRecorder::finished() {
  push(FileEvent::Kind::Finished);
}

}  // namespace gt
