#include "app/Form1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstdlib>

#include "app/Layout.h"
#include "app/ListWidgetAdapter.h"
#include "app/WindowAdapter.h"
#include "core/ApplicationTitle.h"
#include "core/PathHelpers.h"
#include "core/StoredChoices.h"
#include "filelist/FileListHandlers.h"
#include "job/ExtractionJob.h"
#include "job/JobOptions.h"
#include "spreadsheet/io/UnfinishedOutputs.h"

namespace gt::app {

namespace {

QString fromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont windowFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(9);
  font.setBold(true);
  return font;
}

QFont pushButtonFont() {
  QFont font = windowFont();
  font.setPointSizeF(11.25);
  return font;
}

QWidget* makeControl(const ControlPlacement& placement, QWidget* container) {
  const QString caption = fromView(placement.caption);
  switch (placement.kind) {
    case ControlKind::ListView: {
      auto* list = new QTreeWidget(container);
      list->setColumnCount(1);
      list->setHeaderLabels({QString()});
      list->setRootIsDecorated(false);
      list->setToolTip(fromView(kListHelpText));
      return list;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(caption, container);
      button->setFont(pushButtonFont());
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::Frame:
      return new QGroupBox(caption, container);
    case ControlKind::ComboBox:
      return new QComboBox(container);
    case ControlKind::OptionButton:
      return new QRadioButton(caption, container);
    case ControlKind::TextBox:
      return new QLineEdit(container);
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(container);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(true);
      bar->setAlignment(Qt::AlignCenter);
      bar->setFormat(caption);
      return bar;
    }
  }
  return nullptr;
}

}  // namespace

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      title_(applicationTitle()),
      handPointer_(Qt::PointingHandCursor) {
  buildControls();
  stored_ = std::make_unique<StoredChoices>(services_.settings);
  window_ = std::make_unique<WindowAdapter>(*this);
  options_ = std::make_unique<JobOptions>(*window_, *stored_, services_.dialogs, services_.reports);
  listView_ = std::make_unique<ListWidgetAdapter>(*controls_.ListView1);
  fileList_ = std::make_unique<FileListHandlers>(
      FileListHandlers::Seams{*listView_, *window_, services_.dialogs, services_.reports,
                              services_.settings, services_.programFolder, title_});
  job_ =
      std::make_unique<ExtractionJob>(JobServices{*window_, services_.dialogs, services_.reports,
                                                  services_.applications, services_.openWorkbooks});
  connectHandlers();
  connectFileList();
  setUpHoverRule();
}

Form1::~Form1() = default;

void Form1::buildControls() {
  setObjectName(fromView(kFormName));
  setFont(windowFont());
  const double dpi = logicalDpiY();
  auto pixels = [dpi](int twips) { return twipsToPixels(twips, dpi); };
  setFixedSize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));

  for (const ControlPlacement& placement : kForm1Layout) {
    QWidget* container = placement.container == kFormName
                             ? static_cast<QWidget*>(this)
                             : findChild<QWidget*>(fromView(placement.container));
    QWidget* control = makeControl(placement, container);
    control->setObjectName(fromView(placement.name));
    control->setGeometry(pixels(placement.left), pixels(placement.top), pixels(placement.width),
                         pixels(placement.height));
  }

  Form1Controls& c = controls_;
  c.ListView1 = findChild<QTreeWidget*>(QStringLiteral("ListView1"));
  c.PushButton1 = findChild<QPushButton*>(QStringLiteral("PushButton1"));
  c.PushButton2 = findChild<QPushButton*>(QStringLiteral("PushButton2"));
  c.PushButton3 = findChild<QPushButton*>(QStringLiteral("PushButton3"));
  c.PushButton4 = findChild<QPushButton*>(QStringLiteral("PushButton4"));
  c.PushButton6 = findChild<QPushButton*>(QStringLiteral("PushButton6"));
  c.PushButton7 = findChild<QPushButton*>(QStringLiteral("PushButton7"));
  c.Frame1 = findChild<QGroupBox*>(QStringLiteral("Frame1"));
  c.Frame2 = findChild<QGroupBox*>(QStringLiteral("Frame2"));
  c.Frame5 = findChild<QGroupBox*>(QStringLiteral("Frame5"));
  c.Frame6 = findChild<QGroupBox*>(QStringLiteral("Frame6"));
  c.Combo1 = findChild<QComboBox*>(QStringLiteral("Combo1"));
  c.Option1 = findChild<QRadioButton*>(QStringLiteral("Option1"));
  c.Option2 = findChild<QRadioButton*>(QStringLiteral("Option2"));
  c.Option3 = findChild<QRadioButton*>(QStringLiteral("Option3"));
  c.Option4 = findChild<QRadioButton*>(QStringLiteral("Option4"));
  c.Text1 = findChild<QLineEdit*>(QStringLiteral("Text1"));
  c.ProgressBar1 = findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));

  // The design-time state that the load restores over.
  c.Option1->setChecked(true);
  c.Option3->setChecked(true);
  c.Combo1->setCurrentIndex(-1);
}

void Form1::connectHandlers() {
  const Form1Controls& c = controls_;
  JobOptions& options = *options_;
  connect(c.Combo1, &QComboBox::currentIndexChanged, this, [&options] { options.ruleChosen(); });
  connect(c.Option1, &QRadioButton::toggled, this, [&options](bool on) {
    if (on) options.outputModeChosen(JobOption::SeparateFiles);
  });
  connect(c.Option2, &QRadioButton::toggled, this, [&options](bool on) {
    if (on) options.outputModeChosen(JobOption::CombinedFile);
  });
  connect(c.Option3, &QRadioButton::toggled, this, [&options](bool on) {
    if (on) options.savePlaceChosen();
  });
  connect(c.Option4, &QRadioButton::toggled, this, [&options](bool on) {
    if (on) options.savePlaceChosen();
  });
  connect(c.Text1, &QLineEdit::textChanged, this, [&options] { options.folderTextChanged(); });
  connect(c.PushButton4, &QPushButton::clicked, this,
          [&options] { options.browseForOutputFolder(); });
  connect(c.PushButton7, &QPushButton::clicked, this,
          [this] { runLongWork([this] { PushButton7_Click(); }); });
}

// Each hover area takes its own pointer movements and keeps them from its
// container, so that a button's hand is not overruled by the background
// behind it; the controls outside the rule keep theirs to themselves too.
void Form1::setUpHoverRule() {
  const Form1Controls& c = controls_;
  // The list keeps the same rule through its own pointer-movement handler.
  QWidget* areas[] = {this, c.Frame1, c.Frame2, c.Frame5, c.Frame6, c.Text1};
  QWidget* buttons[] = {c.PushButton1, c.PushButton2, c.PushButton3,
                        c.PushButton4, c.PushButton6, c.PushButton7};
  QWidget* outside[] = {c.Option1, c.Option2, c.Option3, c.Option4, c.Combo1, c.ProgressBar1};
  for (QWidget* area : areas) {
    area->setMouseTracking(true);
    area->setAttribute(Qt::WA_NoMousePropagation);
    area->installEventFilter(this);
  }
  for (QWidget* button : buttons) {
    button->setMouseTracking(true);
    button->setAttribute(Qt::WA_NoMousePropagation);
    button->installEventFilter(this);
  }
  for (QWidget* control : outside) control->setAttribute(Qt::WA_NoMousePropagation);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.ListView1->viewport()) return listEvent(event);
  if (watched == controls_.ListView1) return listKeyEvent(event);
  const bool button = qobject_cast<QPushButton*>(watched) != nullptr;
  if (event->type() == QEvent::MouseMove && !isBusy()) {
    setPointer(button ? WindowPointer::Hand : WindowPointer::Default);
  }
  // The hand goes with the button: the pointer may leave it for a control
  // that has no hover rule of its own, such as the list's header.
  if (event->type() == QEvent::Leave && button && !isBusy()) setPointer(WindowPointer::Default);
  return QWidget::eventFilter(watched, event);
}

void Form1::setPointer(WindowPointer pointer) {
  switch (pointer) {
    case WindowPointer::Default:
      setCursor(Qt::ArrowCursor);
      break;
    case WindowPointer::Busy:
      setCursor(Qt::WaitCursor);
      break;
    case WindowPointer::Hand:
      setCursor(handPointer_);
      break;
  }
}

bool Form1::isBusy() const {
  return cursor().shape() == Qt::WaitCursor;
}

// Closing ends the program at once. Long work that is running lets events in
// between its steps and while a workbook is opened or saved, so this may
// arrive in the middle of it: the program then ends right here without
// returning into that work. A result being saved at that moment is still a
// temporary file beside its target; it is removed first, so every output
// file left is complete.
void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  if (longWorkRunning()) {
    sheet::removeUnfinishedOutputs();
    std::_Exit(EXIT_SUCCESS);
  }
}

// An earlier result that a job replaces goes to the desktop's trash, so a
// mistaken run can be undone from the file manager.
void Form1::PushButton7_Click() {
  if (job_->isRunning()) return;
  options_->reportRefusedWritesAgain();
  job_->run(JobRequest::fromWindow(*window_, sheet::EarlierFile::MoveToTrash));
}

void Form1::runLongWork(const std::function<void()>& handler) {
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(d) { ++depth; }
    ~Running() { --depth; }
  } running(longWorkDepth_);
  handler();
}

std::string Form1::pathBesideProgram(std::string_view name) const {
  std::string path = services_.programFolder;
  path += kNativeSeparator;
  path += name;
  return path;
}

}  // namespace gt::app
