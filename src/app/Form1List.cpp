// The file list's events, handed to the list handlers in the order and form
// they expect: press, item click, movement with the row under the pointer,
// release, double-click, the Delete key, and dropped files.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include "app/Form1.h"
#include "filelist/FileListHandlers.h"

namespace gt::app {

namespace {

constexpr int kDeleteKeyCode = 46;

// Modifier bits as the key handler counts them: Shift 1, Ctrl 2, Alt 4.
int shiftState(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

// A list of local files only: anything else may not be dropped.
bool offersFileList(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return false;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return false;
  }
  return true;
}

std::vector<std::string> droppedPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  for (const QUrl& url : data->urls()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

DragEdge edgeAt(const QTreeWidget& list, int y) {
  const int rowHeight = list.topLevelItemCount() > 0
                            ? list.visualItemRect(list.topLevelItem(0)).height()
                            : list.fontMetrics().height();
  if (y < rowHeight) return DragEdge::NearTop;
  if (y >= list.viewport()->height() - rowHeight) return DragEdge::NearBottom;
  return DragEdge::None;
}

}  // namespace

void Form1::connectFileList() {
  const Form1Controls& c = controls_;
  QTreeWidget* list = c.ListView1;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setDragEnabled(false);
  list->setAcceptDrops(true);
  list->viewport()->setAcceptDrops(true);
  list->viewport()->setMouseTracking(true);
  list->viewport()->setAttribute(Qt::WA_NoMousePropagation);
  list->viewport()->installEventFilter(this);
  list->installEventFilter(this);
  connect(list, &QTreeWidget::itemPressed, this, [this] { fileList_->entryPressed(); });

  connect(c.PushButton1, &QPushButton::clicked, this,
          [this] { runLongWork([this] { fileList_->clearList(); }); });
  connect(c.PushButton2, &QPushButton::clicked, this,
          [this] { runLongWork([this] { fileList_->addSampleFiles(); }); });
  connect(c.PushButton3, &QPushButton::clicked, this,
          [this] { runLongWork([this] { fileList_->addFilesFromDialog(); }); });
  connect(c.PushButton6, &QPushButton::clicked, this,
          [this] { runLongWork([this] { fileList_->addFilesFromFolder(); }); });
}

bool Form1::listEvent(QEvent* event) {
  QTreeWidget* list = controls_.ListView1;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      fileList_->pointerPressed();
      return false;  // the list selects the pressed row, then reports the item click
    case QEvent::MouseMove: {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      QTreeWidgetItem* hit = list->itemAt(at);
      const int hitPosition = hit != nullptr ? list->indexOfTopLevelItem(hit) + 1 : 0;
      fileList_->pointerMoved(hitPosition, edgeAt(*list, at.y()));
      return true;  // the handler alone moves entries and the selection
    }
    case QEvent::MouseButtonRelease:
      fileList_->pointerReleased();
      return false;
    case QEvent::MouseButtonDblClick:
      fileList_->entryDoubleClicked();
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (fileList_->acceptsDrop(offersFileList(drag->mimeData()))) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!offersFileList(drop->mimeData())) return true;
      drop->acceptProposedAction();
      // The drop is answered at once; adding (which may scan folders) follows.
      QMetaObject::invokeMethod(
          this,
          [this, paths = droppedPaths(drop->mimeData())] {
            runLongWork([&] { fileList_->addDroppedPaths(paths); });
          },
          Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}

bool Form1::listKeyEvent(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Delete) {
    fileList_->keyPressed(kDeleteKeyCode, shiftState(key->modifiers()));
    return true;
  }
  return false;  // arrows and the rest keep the list's own handling
}

}  // namespace gt::app
