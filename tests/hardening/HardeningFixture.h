#pragma once

// A scratch tree for one batch run: in/ holds the inputs, out/ receives the
// results. Two good workbooks, a CSV file and an xlsx file made by the
// engine, stand before and after the file under test so that every case also
// shows that the job goes on with the other listed files.

#include <gtest/gtest.h>

#include <string>

#include "core/TempDir.h"

namespace gt::hardening {

class BatchFolders : public testing::Test {
 protected:
  BatchFolders();

  std::string input(const std::string& name) const { return in_ + "/" + name; }
  std::string output(const std::string& name) const { return out_ + "/" + name; }
  const std::string& inputFolder() const { return in_; }
  const std::string& outputFolder() const { return out_; }
  const TempDir& root() const { return root_; }
  // Lets every user into the tree and read the good inputs (for a program run
  // as another user); a file without any permission stays so.
  void shareWithEveryone() const;

  // "first.csv" and "last.xlsx", already in in/.
  std::string firstGood() const { return input("first.csv"); }
  std::string lastGood() const { return input("last.xlsx"); }

 private:
  TempDir root_{"glyphtrawl-hardening"};
  std::string in_;
  std::string out_;
};

}  // namespace gt::hardening
