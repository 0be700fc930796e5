#include "cli/Terminal.h"

#include <unistd.h>

#include <cerrno>

namespace gt::cli {
namespace {

// Redrawing more often than this only costs time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// The text shown while no job runs.
constexpr std::string_view kIdleText = "Progress Bar";

// The caption of a file, as opposed to a pass's row caption.
bool namesAFile(std::string_view text) {
  return text.starts_with("Processing: ") && !text.starts_with("Processing: row ");
}

}  // namespace

std::string withLineBreaks(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines.push_back(text[i]);
    }
  }
  return lines;
}

Terminal::Terminal(std::FILE* errorStream, bool quiet)
    : stream_(errorStream), quiet_(quiet), showsProgress_(::isatty(::fileno(errorStream)) == 1) {}

// The value shows with the next caption, which the job sets right after it.
void Terminal::setProgressValue(int value) {
  value_ = value;
}

void Terminal::setProgressText(const std::string& text) {
  if (text == kIdleText) {
    clearProgress();
    text_.clear();
    return;
  }
  text_ = text;
  drawProgress(false);
}

void Terminal::drawProgress(bool force) {
  if (quiet_) return;
  if (!showsProgress_) {
    // A log gets one line per file, when the file starts.
    if (value_ == valueLogged_ || !namesAFile(text_)) return;
    valueLogged_ = value_;
    std::fprintf(stream_, "[%3d%%] %s\n", value_, text_.c_str());
    std::fflush(stream_);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!force && progressShown_ && now - lastDrawn_ < kRedrawInterval) return;
  lastDrawn_ = now;
  std::fprintf(stream_, "\r\033[K[%3d%%] %s", value_, text_.c_str());
  std::fflush(stream_);
  progressShown_ = true;
}

void Terminal::clearProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  progressShown_ = false;
}

void Terminal::printBlock(std::string_view text) {
  const bool redraw = progressShown_;
  clearProgress();
  const std::string lines = withLineBreaks(text);
  std::fwrite(lines.data(), 1, lines.size(), stream_);
  std::fputs("\n\n", stream_);
  std::fflush(stream_);
  if (redraw) drawProgress(true);
}

int Terminal::printResult(const std::string& line) {
  const bool redraw = progressShown_;
  clearProgress();
  errno = 0;
  const bool written = std::fputs(line.c_str(), stdout) >= 0 && std::fputc('\n', stdout) != EOF &&
                       std::fflush(stdout) == 0;
  const int error = written ? 0 : (errno != 0 ? errno : EIO);
  // Each line's failure is told on its own.
  if (!written) std::clearerr(stdout);
  if (redraw) drawProgress(true);
  return error;
}

}  // namespace gt::cli
