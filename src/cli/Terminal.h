#pragma once

// Standard error as the batch command line uses it: failure reports and
// messages as blocks of lines, and progress. On a terminal the progress is one
// line redrawn in place and cleared before anything else is printed, the
// result paths of standard output too; written to a file or a pipe it is one
// plain line per file. A quiet terminal shows no progress at all; reports and
// messages come as always.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace gt::cli {

class Terminal {
 public:
  explicit Terminal(std::FILE* errorStream, bool quiet = false);

  void setProgressValue(int value);
  void setProgressText(const std::string& text);
  void clearProgress();
  // The job's last progress text ("Processing: row 300 in Sales.xlsx"), so a
  // report can say which file it came from; empty outside a file.
  const std::string& progressText() const { return text_; }

  // Prints text as one block, its carriage returns turned into line breaks,
  // followed by an empty line.
  void printBlock(std::string_view text);

  // Prints a line on standard output (a saved result's path). Returns 0, or
  // the errno of why the line could not be written.
  int printResult(const std::string& line);

 private:
  void drawProgress(bool force);

  std::FILE* stream_;
  bool quiet_;
  bool showsProgress_;
  bool progressShown_ = false;
  int value_ = 0;
  int valueLogged_ = -1;
  std::string text_;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

// "\r\n" and lone "\r" as "\n".
std::string withLineBreaks(std::string_view text);

}  // namespace gt::cli
