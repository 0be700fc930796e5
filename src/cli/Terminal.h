#pragma once

// Standard error as the batch command line uses it: failure reports and
// messages as blocks of lines, and, when standard error is a terminal, one
// progress line that is redrawn in place and cleared before any block.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace gt::cli {

class Terminal {
 public:
  explicit Terminal(std::FILE* errorStream);

  void setProgressValue(int value);
  void setProgressText(const std::string& text);
  void clearProgress();
  // The job's last progress text ("Processing: row 300 in Sales.xlsx"), so a
  // report can say which file it came from; empty outside a file.
  const std::string& progressText() const { return text_; }

  // Prints text as one block, its carriage returns turned into line breaks,
  // followed by an empty line.
  void printBlock(std::string_view text);

 private:
  void drawProgress(bool force);

  std::FILE* stream_;
  bool showsProgress_;
  bool progressShown_ = false;
  int value_ = 0;
  std::string text_;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

// "\r\n" and lone "\r" as "\n".
std::string withLineBreaks(std::string_view text);

}  // namespace gt::cli
