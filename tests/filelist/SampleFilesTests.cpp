#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "HandlerFixture.h"
#include "core/Failure.h"
#include "filelist/SampleFiles.h"

namespace gt::test {
namespace {

using Paths = std::vector<std::string>;

constexpr char kQuestion[] =
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?";

TEST(Scramble, AddsTheKeyCodesAndWrapsBy255) {
  struct Case {
    std::string text;
    std::u32string scrambled;  // character codes of the result
  };
  // Key "vortelin": v=118 o=111 r=114 t=116 e=101 l=108 i=105 n=110.
  const Case cases[] = {
      {"a", {97 + 118}},
      {"\x89", {255}},  // 137 + 118 = 255 stays
      {"\x8a", {1}},    // 138 + 118 = 256, less 255
      {"abcdefghi", {215, 209, 213, 216, 202, 210, 208, 214, 105 + 118}},
      {"é", {0xC3 + 118 - 255, 0xA9 + 111 - 255}},  // the UTF-8 bytes, one by one
      {"", {}},
  };
  for (const Case& c : cases) {
    const QString scrambled = QString::fromStdString(ScrambleText(c.text, kSnapshotKey));
    EXPECT_EQ(scrambled.toStdU32String(), c.scrambled) << c.text;
  }
}

TEST(Scramble, UnscramblingRestoresEveryText) {
  std::string everyByte;
  for (int byte = 1; byte <= 255; ++byte) {
    everyByte.push_back(static_cast<char>(byte));
  }
  const std::string texts[] = {
      "/opt/Glyphtrawl/Samples/Prices.xlsx|/opt/Glyphtrawl/Samples/Phones.csv",
      "/home/zoë/Tabellen/Größen.xlsx|/srv/数据/表格.xlsx|/tmp/🙂.xls",
      everyByte,
      "",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(UnscrambleText(ScrambleText(text, kSnapshotKey), kSnapshotKey), text);
  }
}

TEST(Scramble, TextsPast32767CharactersOverflow) {
  const std::string longest(32767, 'a');
  EXPECT_EQ(QString::fromStdString(ScrambleText(longest, kSnapshotKey)).size(), 32767);
  try {
    ScrambleText(longest + "a", kSnapshotKey);
    FAIL() << "no overflow";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "Overflow");
  }
}

TEST(Scramble, EventsRunOncePerCharacter) {
  int eventsRun = 0;
  ScrambleText("abcé", kSnapshotKey, [&] { ++eventsRun; });
  EXPECT_EQ(eventsRun, 5);  // four characters, five bytes
}

class SampleFiles : public HandlerFixture {
 protected:
  std::string sample(const std::string& name) const { return programFolder() + "/Samples/" + name; }
  void makeSamples(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      tree.writeFile(std::string("program/Samples/") + name);
    }
  }
};

TEST_F(SampleFiles, TheRecordListsTheSamplesFolderJoinedWithBars) {
  makeSamples({"Prices.xlsx", "Phones.csv", ".hidden.xlsx"});
  tree.makeFolder("program/Samples/Sub");
  EXPECT_EQ(SampleRecord(programFolder()),
            sample(".hidden.xlsx") + "|" + sample("Phones.csv") + "|" + sample("Prices.xlsx"));
  EXPECT_EQ(SampleRecord(tree.path("no-program")), "");
}

TEST_F(SampleFiles, TheStoredRecordSurvivesTheSettingsFile) {
  makeSamples({"Größen.xlsx", "Prices.xlsx"});
  BuildSampleSnapshot(programFolder(), settings);
  const std::string stored = SettingsStore(tree.path("settings.ini")).read("Snapshot", "");
  EXPECT_NE(stored, SampleRecord(programFolder()));
  EXPECT_EQ(UnscrambleText(stored, kSnapshotKey), SampleRecord(programFolder()));
}

TEST_F(SampleFiles, NoSamplesFolderStoresTheEmptyRecord) {
  settings.write("Snapshot", "left over");
  BuildSampleSnapshot(tree.path("elsewhere"), settings);
  EXPECT_EQ(settings.read("Snapshot", "missing"), "");
}

TEST_F(SampleFiles, TheButtonAddsRecordedSamplesOnceAndAlwaysAsks) {
  makeSamples({"A.xlsx", "B.csv"});
  BuildSampleSnapshot(programFolder(), settings);
  list.entries = {"/other.xls"};

  handlers.addSampleFiles();
  EXPECT_EQ(list.entries, (Paths{"/other.xls", sample("A.xlsx"), sample("B.csv")}));
  handlers.addSampleFiles();
  EXPECT_EQ(list.entries.size(), 3u);

  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[1].text, kQuestion);
  EXPECT_EQ(dialogs.boxes[1].buttons, Buttons::YesNo);
  EXPECT_EQ(dialogs.boxes[1].icon, Icon::None);
  EXPECT_EQ(dialogs.boxes[1].title, "Glyphtrawl");
  EXPECT_TRUE(dialogs.opened.empty());  // answered No
}

TEST_F(SampleFiles, ARemovedEntryComesBackAtTheEnd) {
  makeSamples({"A.xlsx", "B.csv", "C.ods"});
  BuildSampleSnapshot(programFolder(), settings);
  handlers.addSampleFiles();
  list.entries.erase(list.entries.begin());
  handlers.addSampleFiles();
  EXPECT_EQ(list.entries, (Paths{sample("B.csv"), sample("C.ods"), sample("A.xlsx")}));
}

TEST_F(SampleFiles, TheRecordIsNotRefreshedAndMissingSamplesAreSkipped) {
  makeSamples({"A.xlsx", "B.csv"});
  BuildSampleSnapshot(programFolder(), settings);
  std::filesystem::remove(sample("A.xlsx"));
  makeSamples({"New.xlsx"});
  handlers.addSampleFiles();
  EXPECT_EQ(list.entries, (Paths{sample("B.csv")}));
}

TEST_F(SampleFiles, WithoutARecordNothingIsAddedButTheQuestionComes) {
  makeSamples({"A.xlsx"});
  handlers.addSampleFiles();
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(SampleFiles, YesOpensTheSamplesFolderInTheShell) {
  dialogs.boxAnswers.push_back(Answer::Yes);
  handlers.addSampleFiles();
  EXPECT_EQ(dialogs.opened, (Paths{programFolder() + "/Samples/"}));
}

}  // namespace
}  // namespace gt::test
