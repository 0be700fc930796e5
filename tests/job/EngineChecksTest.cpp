// The open-workbook warning (LibreOffice's lock files beside the files a job
// reads or would replace) and the engine checks with the reasons they name.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "job/EngineChecks.h"
#include "job/OpenWorkbooks.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

namespace gt {
namespace {

using test::ScriptedDialogs;
using test::TestFolder;

// A lock file stands beside a file a spreadsheet program has open; a lock of
// another name, a bare file of that name or the lock's own file do not count.
TEST(OpenWorkbooks, ALockFileBesideAFileMarksItOpen) {
  TestFolder folder;
  const std::string book = folder.path("Book.xlsx");
  const std::string other = folder.path("Other.xlsx");
  folder.writeFile("Book.xlsx");
  folder.writeFile("Other.xlsx");
  EXPECT_EQ(firstOpenWorkbook({book, other}), std::nullopt);
  folder.writeFile(".~lock.Other.xlsx#", "user,host,...");
  folder.writeFile(".~lock.Book.xls#", "another file's lock");
  folder.writeFile("~lock.Book.xlsx#", "not a lock");
  EXPECT_EQ(firstOpenWorkbook({book, other}), other);
  // A result not made yet can be open too, under the name it will replace.
  folder.writeFile(".~lock.Book_Extracted.xlsx#", "user,host,...");
  EXPECT_EQ(firstOpenWorkbook({book, folder.path("Book_Extracted.xlsx"), other}),
            folder.path("Book_Extracted.xlsx"));
  EXPECT_EQ(firstOpenWorkbook({""}), std::nullopt);
}

TEST(OpenWorkbooks, TheWarningNamesTheFileAndOnlyYesGoesOn) {
  for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel, Answer::Ok}) {
    ScriptedDialogs dialogs;
    dialogs.boxAnswers = {answer};
    EXPECT_EQ(declinesOpenWorkbookWarning(dialogs, "/data/Sales.xlsx"), answer != Answer::Yes);
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].text,
              "A workbook in the list is open in a spreadsheet program: Sales.xlsx. It is "
              "recommended that you save and close it first.\r"
              "Changes not yet saved there are not in the file that is read.\r\n\r\n"
              "Would you like to proceed anyway?");
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::None);
    EXPECT_EQ(dialogs.boxes[0].title, "Glyphtrawl");
  }
}

enum class Creation { Succeeds, Throws, YieldsNothing };

class ScriptedFactory : public sheet::ApplicationFactory {
 public:
  explicit ScriptedFactory(Creation creation) : creation_(creation) {}
  std::unique_ptr<sheet::Application> create() override {
    ++calls;
    if (creation_ == Creation::Throws) {
      throw Failure("the temporary folder '/tmp' cannot be written");
    }
    if (creation_ == Creation::YieldsNothing) return nullptr;
    return sheet::EngineFactory().create();
  }
  int calls = 0;

 private:
  Creation creation_;
};

// The engine is created once and dropped; the start-up names the reason it
// gave and the one thing to check.
TEST(EngineChecks, TheStartUpNamesTheReasonAndTheAdvice) {
  const struct {
    Creation creation;
    bool starts;
    std::string reason;
  } cases[] = {
      {Creation::Succeeds, true, ""},
      {Creation::Throws, false, "the temporary folder '/tmp' cannot be written"},
      {Creation::YieldsNothing, false, "the engine gave no application"},
  };
  for (const auto& c : cases) {
    ScriptedFactory factory(c.creation);
    ScriptedDialogs dialogs;
    EXPECT_EQ(engineStartsAtStartUp(factory, dialogs), c.starts);
    EXPECT_EQ(factory.calls, 1);
    if (c.starts) {
      EXPECT_TRUE(dialogs.boxes.empty());
      continue;
    }
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].text,
              "Error 842001. The spreadsheet engine could not start: " + c.reason +
                  "\r\n\r\nPlease make sure the temporary folder can be written and try again.");
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::Ok);
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::None);
    EXPECT_EQ(dialogs.boxes[0].title, "Glyphtrawl");
  }
}

// A machine whose temporary folder cannot be written: the real engine says so.
TEST(EngineChecks, TheRealEngineNamesAnUnwritableTemporaryFolder) {
  TestFolder folder;
  folder.writeFile("file");
  const test::ScopedVariable notAFolder("TMPDIR", folder.path("file"));
  sheet::EngineFactory engine;
  const std::optional<std::string> reason = engineStartFailure(engine);
  ASSERT_TRUE(reason.has_value());
  EXPECT_NE(reason->find("temporary folder"), std::string::npos) << *reason;
}

}  // namespace
}  // namespace gt
