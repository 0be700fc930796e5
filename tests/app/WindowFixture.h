#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/DialogReportSink.h"
#include "app/Form1.h"
#include "core/Failure.h"
#include "core/SettingsStore.h"
#include "spreadsheet/Spreadsheet.h"
#include "support/ScriptedDialogs.h"

using gt::test::ScriptedDialogs;

// An engine that cannot work here, as on a machine without one.
class FailingApplicationFactory : public gt::sheet::ApplicationFactory {
 public:
  std::unique_ptr<gt::sheet::Application> create() override {
    throw gt::Failure("The spreadsheet engine cannot work here.");
  }
};

// The real main window over a settings file and a program folder in a
// temporary folder, scripted dialogs and the real engine. Starting again
// makes a new window over the same store, as the next run of the program.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkpath("program"));
  }

  std::string path(const QString& relative) const {
    return (temp.path() + QLatin1Char('/') + relative).toStdString();
  }
  std::string settingsPath() const { return path("settings.ini"); }
  std::string programFolder() const { return path("program"); }

  gt::app::Form1& start(gt::sheet::ApplicationFactory* factory = nullptr) {
    form.reset();
    store = std::make_unique<gt::SettingsStore>(settingsPath());
    form = std::make_unique<gt::app::Form1>(
        gt::app::Form1Services{*store,
                               dialogs,
                               reports,
                               factory != nullptr ? *factory : engine,
                               [this] { return startNumber; },
                               programFolder(),
                               "file:///home-page-address",
                               {}});
    loaded = form->Form_Load();
    return *form;
  }

  const gt::app::Form1Controls& controls() const { return form->controls(); }

  std::string stored(const char* key) const {
    return gt::SettingsStore(settingsPath()).read(key, "<missing>");
  }
  void storeValue(const char* key, const char* text) const {
    gt::SettingsStore(settingsPath()).write(key, text);
  }

  std::vector<ScriptedDialogs::Box> reportBoxes() const {
    std::vector<ScriptedDialogs::Box> reports;
    for (const auto& box : dialogs.boxes) {
      if (box.title == "Application Error") reports.push_back(box);
    }
    return reports;
  }

  QTemporaryDir temp;
  ScriptedDialogs dialogs;
  gt::app::DialogReportSink reports{dialogs};
  gt::sheet::EngineFactory engine;
  int startNumber = 50;
  std::unique_ptr<gt::SettingsStore> store;
  std::unique_ptr<gt::app::Form1> form;
  bool loaded = false;
};
