#include "app/WindowAdapter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/Form1.h"
#include "core/ErrorNumbers.h"

namespace gt::app {

QString progressBarFormat(const std::string& caption) {
  return QString::fromStdString(caption).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

WindowAdapter::WindowAdapter(Form1& form) : form_(form) {
  sinceEvents_.start();
}

void WindowAdapter::setProgressText(const std::string& text) {
  form_.controls().ProgressBar1->setFormat(progressBarFormat(text));
}

void WindowAdapter::refresh() {
  form_.controls().ProgressBar1->repaint();
}

void WindowAdapter::processEvents() {
  if (sinceEvents_.elapsed() < kEventIntervalMs) return;
  QCoreApplication::processEvents();
  sinceEvents_.restart();
}

int WindowAdapter::ruleIndex() const {
  return form_.controls().Combo1->currentIndex();
}

int WindowAdapter::ruleCount() const {
  return form_.controls().Combo1->count();
}

QRadioButton* WindowAdapter::optionButton(JobOption option) const {
  const Form1Controls& c = form_.controls();
  switch (option) {
    case JobOption::SeparateFiles:
      return c.Option1;
    case JobOption::CombinedFile:
      return c.Option2;
    case JobOption::IntoFolder:
      return c.Option3;
    case JobOption::BesideSource:
      break;
  }
  return c.Option4;
}

bool WindowAdapter::isSelected(JobOption option) const {
  return optionButton(option)->isChecked();
}

std::string WindowAdapter::folderText() const {
  return form_.controls().Text1->text().toStdString();
}

void WindowAdapter::showRuleIndex(int index) {
  QComboBox* rules = form_.controls().Combo1;
  const bool wasBlocked = rules->blockSignals(true);
  rules->setCurrentIndex(index);
  rules->blockSignals(wasBlocked);
}

void WindowAdapter::showSelected(JobOption option, bool selected) {
  QRadioButton* button = optionButton(option);
  const bool wasBlocked = button->blockSignals(true);
  button->setAutoExclusive(selected);
  button->setChecked(selected);
  button->setAutoExclusive(true);
  button->blockSignals(wasBlocked);
}

void WindowAdapter::showFolderText(const std::string& text) {
  QLineEdit* box = form_.controls().Text1;
  const bool wasBlocked = box->blockSignals(true);
  box->setText(QString::fromStdString(text));
  box->blockSignals(wasBlocked);
}

void WindowAdapter::enableFolderBox(bool enabled) {
  form_.controls().Frame6->setEnabled(enabled);
}

int WindowAdapter::fileCount() const {
  return form_.controls().ListView1->topLevelItemCount();
}

std::string WindowAdapter::fileText(int position) const {
  QTreeWidgetItem* row = form_.controls().ListView1->topLevelItem(position - 1);
  if (row == nullptr) raise(errors::kIndexOutOfBounds);
  return row->text(0).toStdString();
}

void WindowAdapter::setProgressValue(int value) {
  form_.controls().ProgressBar1->setValue(value);
}

void WindowAdapter::setBusy(bool busy) {
  form_.setPointer(busy ? WindowPointer::Busy : WindowPointer::Default);
}

bool WindowAdapter::isBusy() const {
  return form_.isBusy();
}

void WindowAdapter::showDefaultPointer() {
  form_.setPointer(WindowPointer::Default);
}

}  // namespace gt::app
