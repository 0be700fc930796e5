// Start-up of the main window: everything that happens before it is shown.

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeWidget>

#include "app/Form1.h"
#include "app/Layout.h"
#include "app/PointerImage.h"
#include "app/WindowAdapter.h"
#include "core/ApplicationTitle.h"
#include "core/BuildConfig.h"
#include "core/Failure.h"
#include "core/Locators.h"
#include "core/PathHelpers.h"
#include "core/StoredChoices.h"
#include "extract/RuleTable.h"
#include "filelist/SampleFiles.h"
#include "job/EngineChecks.h"
#include "job/JobOptions.h"

namespace gt::app {

namespace {

constexpr int kListColumnWidthTwips = 7000;
constexpr int kHomePageNumber = 7;

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Many Linux installations have no desktop folder: a default output folder
// that does not exist would fail a new user's first job.
std::string GetDesktopFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  std::string path = folder.toStdString();
  if (path.empty() || path.back() != kNativeSeparator) path += kNativeSeparator;
  return path;
}

bool Form1::Form_Load() {
  ErrorTrap trap(services_.reports, locators::locatorOf(locators::kStartUp));
  trap.step(100, [&] { ApplySkin(); });

  const std::string handImage = pathBesideProgram("HAND-M.CUR");
  if (trap.test(102, [&] { return pathExists(handImage); })) {
    trap.step(104, [&] { loadHandPointer(handImage); });
  }

  trap.step(106, [&] {
    if (services_.drawStartNumber() == kHomePageNumber) {
      services_.dialogs.openInShell(services_.homePage);
    }
  });

  // A first attempt may find no sample files; it is tried once more.
  for (int line : {108, 128}) {
    if (trap.test(line, [&] { return stored_->sampleRecord().empty(); })) {
      trap.step(line, [&] { buildSampleSnapshot(); });
    }
  }

  trap.step(130, [&] {
    setWindowTitle(QString::fromUtf8(kProductName));
    setWindowIcon(QIcon(QString::fromStdString(pathBesideProgram("glyphtrawl.png"))));
    title_ = shortenToApplicationTitle(kProductName);
  });

  QTreeWidget* list = controls_.ListView1;
  trap.step(132, [&] { list->setHeaderLabels({QStringLiteral("Excel File(s)")}); });
  trap.step(134,
            [&] { list->setColumnWidth(0, twipsToPixels(kListColumnWidthTwips, logicalDpiX())); });

  // Filling the list selects nothing and raises no click: the selection and
  // its stored value come from the restore that follows.
  QComboBox* rules = controls_.Combo1;
  const bool wasBlocked = rules->blockSignals(true);
  for (int mode = 0; mode < kRuleCount; ++mode) {
    trap.step(136 + 2 * mode, [&] {
      rules->addItem(fromView(kRuleTable[static_cast<std::size_t>(mode)].caption));
    });
  }
  rules->setCurrentIndex(-1);
  rules->blockSignals(wasBlocked);

  options_->restore(trap, GetDesktopFolder());

  bool canGoOn = true;
  trap.step(176,
            [&] { canGoOn = engineStartsAtStartUp(services_.applications, services_.dialogs); });
  return canGoOn;
}

// There is no skin framework here: a skin file beside the program only gives
// the window, its frames and its option buttons the button face colour.
void Form1::ApplySkin() {
  const QFileInfo skin(
      QString::fromStdString(pathBesideProgram(std::string("x") + kNativeSeparator + "o.cjs")));
  if (!skin.isFile() || skin.isHidden()) return;
  const QColor face = palette().color(QPalette::Button);
  QList<QWidget*> skinned{this};
  for (QGroupBox* frame : findChildren<QGroupBox*>()) skinned.append(frame);
  for (QRadioButton* option : findChildren<QRadioButton*>()) skinned.append(option);
  for (QWidget* widget : skinned) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, face);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
  }
}

// A pointer image that is there but cannot be read is reported; the hand
// then keeps the desktop's own pointing hand.
void Form1::loadHandPointer(const std::string& path) {
  handPointer_ = QCursor(Qt::PointingHandCursor);
  handPointer_ = loadPointerImage(path);
}

}  // namespace gt::app

namespace gt::app {

void Form1::buildSampleSnapshot() {
  BuildSampleSnapshot(services_.programFolder, services_.settings,
                      [this] { window_->processEvents(); });
}

}  // namespace gt::app
