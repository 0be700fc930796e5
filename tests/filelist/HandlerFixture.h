#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FileListFakes.h"
#include "core/SettingsStore.h"
#include "filelist/FileListHandlers.h"
#include "support/TestFolder.h"

namespace gt::test {

// The list handlers over fakes, with a real settings file and a real program
// folder in a temporary tree.
class HandlerFixture : public ::testing::Test {
 protected:
  HandlerFixture()
      : settings(tree.path("settings.ini")),
        handlers({list, window, dialogs, reports, settings, tree.path("program"), "Glyphtrawl"}) {
    tree.makeFolder("program");
    // Questions that no test scripted are declined.
    dialogs.unscriptedAnswer = Answer::No;
  }

  std::string programFolder() const { return tree.path("program"); }

  TestFolder tree;
  VectorListView list;
  FlagWindow window;
  ScriptedDialogs dialogs;
  RecordedReports reports;
  SettingsStore settings;
  FileListHandlers handlers;
};

}  // namespace gt::test
