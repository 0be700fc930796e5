// Start-up of the main window: everything that happens before it is shown.

#include <QComboBox>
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
#include "app/StoredValues.h"
#include "app/WindowAdapter.h"
#include "core/ApplicationTitle.h"
#include "core/BuildConfig.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "extract/RuleTable.h"
#include "filelist/SampleFiles.h"
#include "job/Instance.h"

namespace gt::app {

namespace {

constexpr char kLoadLocator[] = "in Glyphtrawl2021/08/31.Form1.Form_Load ";
constexpr int kListColumnWidthTwips = 7000;
constexpr int kHomePageNumber = 7;

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string GetDesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop.isEmpty()) throw Failure("The desktop folder has no location on this system.");
  return desktop.toStdString() + kNativeSeparator;
}

bool Form1::Form_Load() {
  ErrorTrap trap(services_.reports, kLoadLocator);
  trap.step(100, [&] { ApplySkin(); });

  const std::string handImage = pathBesideProgram("HAND-M.CUR");
  if (trap.test(102, [&] { return PathExists(handImage); })) {
    trap.step(104, [&] { loadHandPointer(handImage); });
  }

  trap.step(106, [&] {
    if (services_.drawStartNumber() == kHomePageNumber) {
      services_.dialogs.openInShell(services_.homePage);
    }
  });

  // A first attempt may find no sample files; it is tried once more.
  for (int line : {108, 128}) {
    if (trap.test(line, [&] { return services_.settings.read("Snapshot", "").empty(); })) {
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

  restoreOptions(trap);

  if (trap.test(170, [&] { return controls_.Option3->isChecked(); })) {
    trap.step(172, [&] { controls_.Frame6->setEnabled(true); });
  } else {
    trap.step(174, [&] { controls_.Frame6->setEnabled(false); });
  }

  bool canGoOn = true;
  trap.step(176, [&] { canGoOn = checkExcelInstance(); });
  return canGoOn;
}

// Each restored control raises its own click or change, which writes its key
// back, so after the first start the store holds every one of them.
void Form1::restoreOptions(ErrorTrap& trap) {
  SettingsStore& store = services_.settings;
  trap.step(158, [&] {
    const int index = storedInteger16(store.read("Combo1", 0));
    if (index < -1 || index >= controls_.Combo1->count()) {
      throw Failure("Invalid property value", 380);
    }
    const bool wasBlocked = controls_.Combo1->blockSignals(true);
    controls_.Combo1->setCurrentIndex(index);
    controls_.Combo1->blockSignals(wasBlocked);
    Combo1_Click();
  });
  trap.step(160, [&] {
    const bool selected = storedNumber(store.read("Option1", 1)) == 1.0;
    setOptionQuietly(controls_.Option1, selected);
    if (selected) Option1_Click();
  });
  trap.step(162, [&] {
    const bool selected = storedNumber(store.read("Option2", 0)) == 1.0;
    setOptionQuietly(controls_.Option2, selected);
    if (selected) Option2_Click();
  });
  trap.step(164, [&] {
    const std::string desktop = GetDesktopFolder();
    controls_.Text1->setText(QString::fromStdString(store.read("Output Folder", desktop)));
  });
  trap.step(166,
            [&] { setOptionQuietly(controls_.Option3, storedTruth(store.read("Option3", 1))); });
  trap.step(168,
            [&] { setOptionQuietly(controls_.Option4, storedTruth(store.read("Option4", 0))); });
}

// Sets an option button without raising its click. A button is cleared even
// when it is the selected one of its group, so a store that selects neither
// of the two shows neither.
void Form1::setOptionQuietly(QRadioButton* option, bool selected) {
  const bool wasBlocked = option->blockSignals(true);
  option->setAutoExclusive(selected);
  option->setChecked(selected);
  option->setAutoExclusive(true);
  option->blockSignals(wasBlocked);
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

// The availability probe shows its own advice when it fails.
bool Form1::checkExcelInstance() {
  return sheet::checkExcelInstance(services_.applications, services_.dialogs);
}

void Form1::buildSampleSnapshot() {
  BuildSampleSnapshot(services_.programFolder, services_.settings,
                      [this] { window_->processEvents(); });
}

}  // namespace gt::app
