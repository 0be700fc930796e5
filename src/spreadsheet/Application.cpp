#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/Failure.h"
#include "spreadsheet/Application.h"
#include "spreadsheet/formats/FormatRegistry.h"
#include "spreadsheet/io/EventPump.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

// Writing xlsx files and converting legacy formats need scratch files.
void requireWritableTemporaryFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    const char* named = std::getenv("TMPDIR");
    throw Failure("there is no temporary folder ('" +
                  std::string(named != nullptr && *named != 0 ? named : "/tmp") +
                  "': " + error.message() + ")");
  }
  std::string pattern = (folder / "glyphtrawl-probe-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    throw Failure("the temporary folder '" + folder.string() + "' cannot be written (" +
                  std::strerror(errno) + ")");
  }
  close(fd);
  unlink(pattern.c_str());
}

}  // namespace

Application::Application() : Application(FormatRegistry::standard()) {}

Application::Application(std::shared_ptr<const WorkbookFiles> files) : files_(std::move(files)) {
  requireWritableTemporaryFolder();
}

Application::~Application() = default;

Workbook& Application::open(const std::string& path, bool /*editable*/) {
  // Files are always read without being changed, so "editable" needs nothing.
  std::unique_ptr<Workbook> book;
  runWhilePumping(*eventPump_, [&] { book = files_->open(path); });
  return adopt(std::move(book));
}

Workbook& Application::openStreaming(const std::string& path, WorksheetListener& listener) {
  std::unique_ptr<Workbook> book;
  runWhilePumping(*eventPump_, [&] { book = files_->openStreaming(path, listener); });
  return adopt(std::move(book));
}

std::unique_ptr<ResultStream> Application::streamResult(const std::string& path) const {
  return files_->streamResult(path);
}

Workbook& Application::add() {
  auto book = EngineInternals::makeWorkbook("Book" + std::to_string(nextBookNumber_++), "");
  EngineInternals::appendSheet(*book, "Sheet1", true);
  return adopt(std::move(book));
}

Workbook& Application::adopt(std::unique_ptr<Workbook> book) {
  book->eventPump_ = eventPump_;
  book->files_ = files_.get();
  workbooks_.push_back(std::move(book));
  return *workbooks_.back();
}

int Application::workbookCount() const {
  return static_cast<int>(workbooks_.size());
}

Workbook& Application::workbook(int position) {
  if (position < 1 || position > workbookCount()) {
    throw Failure("There is no workbook " + std::to_string(position) + " (" +
                  std::to_string(workbookCount()) + " open)");
  }
  return *workbooks_[static_cast<std::size_t>(position - 1)];
}

void Application::setEventPump(std::function<void()> pump) {
  *eventPump_ = std::move(pump);
}

void Application::close(Workbook& workbook) {
  const auto found = std::find_if(workbooks_.begin(), workbooks_.end(),
                                  [&](const auto& held) { return held.get() == &workbook; });
  if (found == workbooks_.end()) throw Failure("The workbook is not open in this application");
  workbooks_.erase(found);
}

void Application::quit() {
  workbooks_.clear();
}

std::unique_ptr<Application> EngineFactory::create() {
  return std::make_unique<Application>();
}

}  // namespace gt::sheet
