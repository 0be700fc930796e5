#include "HardeningFixture.h"

#include <sys/stat.h>

#include "FolderSnapshot.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::hardening {

BatchFolders::BatchFolders() : in_(root_.file("in")), out_(root_.file("out")) {
  mkdir(in_.c_str(), 0700);
  mkdir(out_.c_str(), 0700);
  writeFile(firstGood(), "code,price\nAB-12,4.50\n");
  sheet::Application engine;
  sheet::Workbook& book = engine.add();
  book.sheet(1).setValue(1, 1, "Order 66");
  book.sheet(1).setValue(2, 1, "Room 101");
  book.saveAs(lastGood());
}

void BatchFolders::shareWithEveryone() const {
  for (const std::string& folder : {root_.path(), in_, out_}) chmod(folder.c_str(), 0777);
  for (const std::string& file : {firstGood(), lastGood()}) chmod(file.c_str(), 0644);
}

}  // namespace gt::hardening
