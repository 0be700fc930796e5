// Values in the settings file are plain text: what the program stores reads
// back unchanged, and so does what a person types into the file by hand.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "core/SettingsStore.h"

namespace gt {
namespace {

TEST(SettingsText, StoredValuesReadBackUnchanged) {
  QTemporaryDir folder;
  const std::string ini = (folder.path() + "/settings.ini").toStdString();
  SettingsStore store(ini);
  const char* values[] = {"/home/a, b/out/",
                          "x,y,z",
                          "  leading and trailing  ",
                          "say \"hi\"",
                          "C:\\Data\\",
                          "@String(x)",
                          "tab\there",
                          "été ☃ 😀",
                          "a;b=c",
                          ""};
  for (const char* value : values) {
    store.write("Output Folder", value);
    EXPECT_EQ(SettingsStore(ini).read("Output Folder", "<missing>"), value) << value;
  }
}

TEST(SettingsText, HandTypedValuesReadBackAsTyped) {
  QTemporaryDir folder;
  const std::string ini = (folder.path() + "/settings.ini").toStdString();
  std::ofstream(ini) << "[Glyphtrawl]\n"
                        "Output%20Folder=/home/user/Reports, 2024/\n"
                        "Extension=  xls\r\n"
                        "LastFolder=my \"best\" folder\n"
                        "[Other]\n"
                        "Extension=not this one\n";
  const SettingsStore store(ini);
  EXPECT_EQ(store.read("Output Folder", ""), "/home/user/Reports, 2024/");
  EXPECT_EQ(store.read("extension", ""), "  xls");
  EXPECT_EQ(store.read("LastFolder", ""), "my \"best\" folder");
}

}  // namespace
}  // namespace gt
