#include "WindowJobRun.h"

#include <sys/resource.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "app/DialogReportSink.h"
#include "app/Form1.h"
#include "core/SettingsStore.h"
#include "filelist/FileListHandlers.h"
#include "spreadsheet/Spreadsheet.h"

namespace gt::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNumbersRule = 1;
// Any number but the one that opens the home page at start-up.
constexpr int kStartNumber = 50;

double processorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Answers every box with OK and notes when "Done." came; the numbers rule
// asks nothing else.
class BenchDialogs : public Dialogs {
 public:
  Answer messageBox(const std::string& text, Buttons, Icon, const std::string&) override {
    if (text == "Done.") {
      doneAt = Clock::now();
    } else {
      others.push_back(text);
    }
    return Answer::Ok;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }

  std::optional<Clock::time_point> doneAt;
  std::vector<std::string> others;
};

// Notes the longest time between two runs of the window's events: a timer
// that is due every millisecond fires whenever they run.
class EventWaitProbe {
 public:
  EventWaitProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { beat(Clock::now()); });
  }
  void start() {
    last_ = Clock::now();
    timer_.start();
  }
  void stopAt(Clock::time_point end) {
    timer_.stop();
    beat(end);
  }
  double longestMs() const { return longest_; }

 private:
  void beat(Clock::time_point now) {
    longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }

  QTimer timer_;
  Clock::time_point last_;
  double longest_ = 0;
};

void chooseNumbersIntoFolder(const app::Form1Controls& c, const std::string& folder) {
  c.Combo1->setCurrentIndex(kNumbersRule);
  c.Option1->click();
  c.Option3->click();
  c.Text1->setText(QString::fromStdString(folder));
}

}  // namespace

WindowRun runWindowJob(const std::vector<std::string>& inputs, const std::string& outputFolder) {
  WindowRun run;
  QTemporaryDir temp;
  if (!temp.isValid() || !QDir(temp.path()).mkpath("program")) {
    run.problem = "no temporary folder";
    return run;
  }
  SettingsStore settings(temp.filePath("settings.ini").toStdString());
  BenchDialogs dialogs;
  app::DialogReportSink reports(dialogs);
  sheet::EngineFactory engine;
  app::Form1 form(app::Form1Services{settings,
                                     dialogs,
                                     reports,
                                     engine,
                                     [] { return kStartNumber; },
                                     temp.filePath("program").toStdString(),
                                     "",
                                     {}});
  if (!form.Form_Load()) {
    run.problem = "the window did not load";
    return run;
  }
  form.show();
  form.fileList().addDroppedPaths(inputs);
  chooseNumbersIntoFolder(form.controls(), outputFolder);
  QCoreApplication::processEvents();

  EventWaitProbe probe;
  const double cpuBefore = processorSeconds(RUSAGE_SELF);
  const double threadBefore = processorSeconds(RUSAGE_THREAD);
  probe.start();
  const auto start = Clock::now();
  form.controls().PushButton7->click();
  const auto end = dialogs.doneAt.value_or(Clock::now());
  probe.stopAt(end);
  run.windowThreadCpuSeconds = processorSeconds(RUSAGE_THREAD) - threadBefore;
  run.cpuSeconds = processorSeconds(RUSAGE_SELF) - cpuBefore;
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.longestEventWaitMs = probe.longestMs();
  if (!dialogs.doneAt) run.problem = "no \"Done.\" box";
  if (!dialogs.others.empty()) run.problem = "the job showed: " + dialogs.others.front();
  return run;
}

}  // namespace gt::bench
