// Starts Glyphtrawl: loads the main window, which prepares itself before it is
// shown and may end the program when no spreadsheet application can work.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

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

constexpr const char kHelp[] =
    "usage: glyphtrawl [-h | --help | --version]\n"
    "\n"
    "Opens the Glyphtrawl window, which extracts characters from the displayed text of\n"
    "every used cell of every worksheet of the listed workbooks, by one rule, into\n"
    "result workbooks. glyphtrawl-batch runs the same job from the command line.\n"
    "\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "The standard options of Qt programs, such as -platform and -style, are accepted too.\n";

// --help and --version answer on the terminal before any window exists, so
// they work without a display. Returns the exit status when one was answered.
std::optional<int> answeredWithoutWindow(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      std::printf("glyphtrawl %s\n", gt::kVersion);
      return 0;
    }
    if (argument == "--help" || argument == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const auto status = answeredWithoutWindow(argc, argv)) return *status;
  QApplication application(argc, argv);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(gt::kVersion));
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
