// The job options: each choice is stored the moment it changes.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/Form1.h"
#include "core/PathHelpers.h"

namespace gt::app {

namespace {

const char* selectionText(const QRadioButton* option) {
  return option->isChecked() ? "1" : "0";
}

}  // namespace

void Form1::Combo1_Click() {
  reportHandlerFailures("Combo1_Click", [&] {
    services_.settings.write("Combo1", std::to_string(controls_.Combo1->currentIndex()));
  });
}

void Form1::Option1_Click() {
  reportHandlerFailures("Option1_Click", [&] {
    services_.settings.write("Option1", selectionText(controls_.Option1));
    services_.settings.write("Option2", selectionText(controls_.Option2));
  });
}

void Form1::Option2_Click() {
  reportHandlerFailures("Option2_Click", [&] {
    services_.settings.write("Option1", selectionText(controls_.Option1));
    services_.settings.write("Option2", selectionText(controls_.Option2));
  });
}

// The save place is stored like the output mode, and the folder box follows
// it at once, so the window always shows what the next start restores.
void Form1::SaveOption_Click() {
  controls_.Frame6->setEnabled(controls_.Option3->isChecked());
  reportHandlerFailures("SaveOption_Click", [&] {
    services_.settings.write("Option3", selectionText(controls_.Option3));
    services_.settings.write("Option4", selectionText(controls_.Option4));
  });
}

void Form1::Text1_Change() {
  reportHandlerFailures("Text1_Change", [&] {
    services_.settings.write("Output Folder", controls_.Text1->text().toStdString());
  });
}

void Form1::PushButton4_Click() {
  ErrorTrap trap(services_.reports, "in Glyphtrawl2021/08/31.Form1.PushButton4_Click ");
  std::string chosen;
  trap.step(100, [&] {
    lastFolderDot_ = services_.settings.read("LastFolderDot", "");
    chosen = services_.dialogs.browseForFolder("Please select folder:", lastFolderDot_);
  });
  if (trap.test(102, [&] { return chosen.empty(); })) return;
  trap.step(104, [&] {
    lastFolderDot_ = chosen;
    services_.settings.write("LastFolderDot", chosen);
  });
  if (trap.test(106, [&] { return chosen.back() != kNativeSeparator; })) {
    trap.step(108,
              [&] { controls_.Text1->setText(QString::fromStdString(chosen + kNativeSeparator)); });
  } else {
    trap.step(110, [&] { controls_.Text1->setText(QString::fromStdString(chosen)); });
  }
}

}  // namespace gt::app
