#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FileListFakes.h"
#include "TempTree.h"
#include "core/SettingsStore.h"
#include "filelist/FileListHandlers.h"

namespace gt::test {

// The list handlers over fakes, with a real settings file and a real program
// folder in a temporary tree.
class HandlerFixture : public ::testing::Test {
 protected:
  HandlerFixture()
      : settings(tree.path("settings.ini")),
        handlers({list, window, dialogs, reports, settings, tree.path("program"), "Glyphtrawl"}) {
    tree.folder("program");
  }

  std::string programFolder() const { return tree.path("program"); }

  TempTree tree;
  VectorListView list;
  FlagWindow window;
  ScriptedDialogs dialogs;
  RecordedReports reports;
  SettingsStore settings;
  FileListHandlers handlers;
};

}  // namespace gt::test
