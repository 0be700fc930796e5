#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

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

  // Drops local files or folders on the file list, as a file manager does.
  void dropOnList(const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
      urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    data.setUrls(urls);
    QWidget* viewport = controls().ListView1->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCoreApplication::processEvents();  // the drop is answered first, its files added next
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
