#include "core/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <string>

#include "core/Failure.h"

namespace gt {
namespace {

class SettingsFile : public testing::Test {
 protected:
  std::string iniPath() const { return folder_.filePath("settings.ini").toStdString(); }

  // The keys of the section as the file holds them.
  QStringList storedKeys() const {
    QSettings raw(QString::fromStdString(iniPath()), QSettings::IniFormat);
    raw.beginGroup("Glyphtrawl");
    return raw.childKeys();
  }

  QTemporaryDir folder_;
};

TEST_F(SettingsFile, MissingKeysGiveTheDefaultAsTextAndCreateNothing) {
  const SettingsStore store(iniPath());
  EXPECT_EQ(store.read("Extension", "xls"), "xls");
  EXPECT_EQ(store.read("Combo1", 0), "0");
  EXPECT_EQ(store.read("Option1", 1), "1");
  EXPECT_EQ(store.read("Output Folder", ""), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(iniPath())));
}

TEST_F(SettingsFile, WrittenValuesSurviveIntoANewStoreInTheirSection) {
  {
    SettingsStore store(iniPath());
    store.write("Combo1", "2");
    store.write("Output Folder", "/home/ann/Desktop/");
  }
  const SettingsStore reopened(iniPath());
  EXPECT_EQ(reopened.read("Combo1", 0), "2");
  EXPECT_EQ(reopened.read("Output Folder", ""), "/home/ann/Desktop/");
  QSettings raw(QString::fromStdString(iniPath()), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Glyphtrawl/Combo1").toString(), "2");
}

TEST_F(SettingsFile, AnEmptyStoredTextIsAValueNotAMissingKey) {
  SettingsStore store(iniPath());
  store.write("Output Folder", "");
  EXPECT_EQ(store.read("Output Folder", "/fallback/"), "");
}

TEST_F(SettingsFile, TextsComeBackExactlyAsWritten) {
  const std::string texts[] = {
      "a,b",         " leading and trailing ",
      "@Variant(x)", "semi;colon",
      "\"quoted\"",  R"(C:\Data\)",
      "a|b|c",       "x=y",
      "[Other]",     "\xC3\xB1 \xE2\x82\xAC",
      "\r\n\t",      std::string("\x01\x1f\x7f"),
  };
  SettingsStore store(iniPath());
  for (const std::string& text : texts) {
    store.write("Snapshot", text);
    EXPECT_EQ(SettingsStore(iniPath()).read("Snapshot", "missing"), text);
  }
}

TEST_F(SettingsFile, KeysCompareWithoutRegardToCase) {
  SettingsStore store(iniPath());
  store.write("Output Folder", "/first/");
  store.write("OUTPUT FOLDER", "/second/");
  EXPECT_EQ(store.read("output folder", ""), "/second/");
  EXPECT_EQ(storedKeys(), QStringList{"Output Folder"});
}

TEST_F(SettingsFile, AWriteRemovesCopiesOfTheKeyInOtherCases) {
  {
    QSettings raw(QString::fromStdString(iniPath()), QSettings::IniFormat);
    raw.setValue("Glyphtrawl/combo1", "1");
    raw.setValue("Glyphtrawl/COMBO1", "3");
  }
  SettingsStore store(iniPath());
  store.write("Combo1", "4");
  EXPECT_EQ(storedKeys().size(), 1);
  EXPECT_EQ(SettingsStore(iniPath()).read("combo1", 0), "4");
}

TEST_F(SettingsFile, EveryReadSeesWritesOfAnotherStoreOnTheSameFile) {
  SettingsStore first(iniPath());
  SettingsStore second(iniPath());
  EXPECT_EQ(second.read("LastFolder", ""), "");
  first.write("LastFolder", "/data");
  EXPECT_EQ(second.read("lastfolder", ""), "/data");
}

TEST_F(SettingsFile, AWriteTheFileSystemRefusesFailsAndLeavesNothingBehind) {
  // A regular file where the settings folder should be: no user may create it.
  const QString blocker = folder_.filePath("blocker");
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const std::string path = (blocker + "/settings.ini").toStdString();
  SettingsStore store(path);
  EXPECT_THROW(store.write("Combo1", "5"), Failure);
  EXPECT_EQ(store.read("Combo1", 0), "0");

  // Once the folder can be made, the same store writes again.
  ASSERT_TRUE(QFile::remove(blocker));
  ASSERT_TRUE(QDir().mkdir(blocker));
  EXPECT_NO_THROW(store.write("Combo1", "6"));
  EXPECT_EQ(SettingsStore(path).read("Combo1", 0), "6");
}

TEST_F(SettingsFile, AWriteToAReadOnlyFileFails) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the superuser may write to read-only files";
  }
  SettingsStore(iniPath()).write("Combo1", "1");
  QFile::setPermissions(QString::fromStdString(iniPath()), QFile::ReadOwner);
  SettingsStore store(iniPath());
  EXPECT_THROW(store.write("Combo1", "2"), Failure);
  EXPECT_EQ(store.read("Combo1", 0), "1");
}

TEST_F(SettingsFile, TheUsersOwnStoreLivesUnderTheApplicationName) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
  SettingsStore store;
  store.write("Extension", "xlsx");
  QSettings raw(folder_.filePath("Quorvane/Quorvane.ini"), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Glyphtrawl/Extension").toString(), "xlsx");
  EXPECT_EQ(SettingsStore().read("extension", "xls"), "xlsx");
}

}  // namespace
}  // namespace gt
