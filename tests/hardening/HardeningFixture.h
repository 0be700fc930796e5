#pragma once

// A scratch tree for one batch run: in/ holds the inputs, out/ receives the
// results. Two good workbooks, a CSV file and an xlsx file made by the
// engine, stand before and after the file under test so that every case also
// shows that the job goes on with the other listed files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/BatchProgram.h"
#include "support/TestFolder.h"

namespace gt::hardening {

class BatchFolders : public testing::Test {
 protected:
  BatchFolders();

  std::string input(const std::string& name) const { return in_ + "/" + name; }
  std::string output(const std::string& name) const { return out_ + "/" + name; }
  const std::string& inputFolder() const { return in_; }
  const std::string& outputFolder() const { return out_; }
  const test::TestFolder& root() const { return root_; }
  // Lets every user into the tree and read the good inputs (for a program run
  // as another user); a file without any permission stays so.
  void shareWithEveryone() const;

  // "first.csv" and "last.xlsx", already in in/.
  std::string firstGood() const { return input("first.csv"); }
  std::string lastGood() const { return input("last.xlsx"); }

 private:
  test::TestFolder root_;
  std::string in_;
  std::string out_;
};

// "glyphtrawl-batch --rule numbers --out-dir <outDir> <inputs...>"
test::BatchOutcome runBatchInto(const std::string& outDir, const std::vector<std::string>& inputs,
                                const std::map<std::string, std::string>& environment = {},
                                bool asNobody = false);

}  // namespace gt::hardening
