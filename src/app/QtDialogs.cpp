#include "app/QtDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace gt::app {

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QMessageBox::Icon toQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// Closing the box with its title bar or Escape counts as its cancelling
// answer; a box with OK alone has only OK.
Answer toAnswer(int clicked, Buttons buttons) {
  switch (clicked) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      break;
  }
  if (buttons == Buttons::YesNo) return Answer::No;
  if (buttons == Buttons::OkCancel) return Answer::Cancel;
  return Answer::Ok;
}

}  // namespace

QString toDisplayText(const std::string& text) {
  QString shown = fromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QString toQtFileFilter(const std::string& filter) {
  const QStringList parts = fromUtf8(filter).split(QLatin1Char('|'));
  QStringList qtFilters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the description's closing parentheses.
    qtFilters.append(description.endsWith(QLatin1Char(')'))
                         ? description
                         : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return qtFilters.join(QStringLiteral(";;"));
}

Answer QtDialogs::messageBox(const std::string& text, Buttons buttons, Icon icon,
                             const std::string& title) {
  QMessageBox box(toQtIcon(icon), fromUtf8(title), toDisplayText(text), toQtButtons(buttons),
                  owner_);
  box.setTextFormat(Qt::PlainText);
  if (buttons == Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
  return toAnswer(box.exec(), buttons);
}

std::optional<std::string> QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                               const std::string& defaultAnswer) {
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(fromUtf8(title));
  dialog.setLabelText(toDisplayText(prompt));
  dialog.setTextValue(fromUtf8(defaultAnswer));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return toUtf8(dialog.textValue());
}

std::vector<std::string> QtDialogs::openFiles(const std::string& title, const std::string& filter) {
  const QStringList chosen =
      QFileDialog::getOpenFileNames(owner_, fromUtf8(title), QString(), toQtFileFilter(filter));
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(chosen.size()));
  for (const QString& path : chosen) paths.push_back(toUtf8(QDir::toNativeSeparators(path)));
  return paths;
}

std::string QtDialogs::browseForFolder(const std::string& prompt,
                                       const std::string& initialFolder) {
  QFileDialog dialog(owner_, fromUtf8(prompt));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  const QString initial = fromUtf8(initialFolder);
  if (!initial.isEmpty() && QFileInfo(initial).isDir()) dialog.setDirectory(initial);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // cleanPath drops a trailing separator but keeps the root "/".
  return toUtf8(QDir::toNativeSeparators(QDir::cleanPath(dialog.selectedFiles().constFirst())));
}

void QtDialogs::openInShell(const std::string& pathOrAddress) {
  const QString target = fromUtf8(pathOrAddress);
  const bool isLocalPath = QFileInfo::exists(target) || QDir::isAbsolutePath(target);
  QDesktopServices::openUrl(isLocalPath ? QUrl::fromLocalFile(target) : QUrl(target));
}

}  // namespace gt::app
