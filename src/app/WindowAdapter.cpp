#include "app/WindowAdapter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/Form1.h"
#include "core/Failure.h"

namespace gt::app {

QString progressBarFormat(const std::string& caption) {
  return QString::fromStdString(caption).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

WindowAdapter::WindowAdapter(Form1& form) : form_(form) {
  sinceEvents_.start();
}

bool WindowAdapter::separateFilesSelected() {
  return form_.controls().Option1->isChecked();
}

bool WindowAdapter::combinedFileSelected() {
  return form_.controls().Option2->isChecked();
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

int WindowAdapter::ruleIndex() {
  return form_.controls().Combo1->currentIndex();
}

bool WindowAdapter::saveToFolderSelected() {
  return form_.controls().Option3->isChecked();
}

bool WindowAdapter::saveBesideSourceSelected() {
  return form_.controls().Option4->isChecked();
}

std::string WindowAdapter::outputFolderText() {
  return form_.controls().Text1->text().toStdString();
}

int WindowAdapter::fileCount() {
  return form_.controls().ListView1->topLevelItemCount();
}

std::string WindowAdapter::fileText(int position) {
  QTreeWidgetItem* row = form_.controls().ListView1->topLevelItem(position - 1);
  if (row == nullptr) throw Failure("Index out of bounds", 35600);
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
