// Starts Glyphtrawl: loads the main window, which prepares itself before it is
// shown and may end the program when no spreadsheet application can work.

#include <QApplication>
#include <chrono>
#include <random>

#include "app/DialogReportSink.h"
#include "app/Form1.h"
#include "app/QtDialogs.h"
#include "core/BuildConfig.h"
#include "core/PathHelpers.h"
#include "core/SettingsStore.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

// A whole number from 1 to 100 from a generator seeded by the clock.
int drawStartNumber() {
  std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return std::uniform_int_distribution<int>(1, 100)(generator);
}

// The configured home page, or else the documentation shipped beside the program.
std::string homePage(const std::string& programFolder) {
  if (*gt::kHomePage != '\0') return gt::kHomePage;
  return programFolder + gt::kNativeSeparator + "README.md";
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("glyphtrawl"));

  const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
  gt::SettingsStore settings;
  gt::app::QtDialogs dialogs;
  gt::app::DialogReportSink reports(dialogs);
  gt::sheet::EngineFactory engine;

  gt::app::Form1 form(gt::app::Form1Services{settings,
                                             dialogs,
                                             reports,
                                             engine,
                                             drawStartNumber,
                                             programFolder,
                                             homePage(programFolder),
                                             {}});
  dialogs.setOwner(&form);
  if (!form.Form_Load()) return 0;
  form.show();
  return QApplication::exec();
}
