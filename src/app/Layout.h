#pragma once

// Where every control of the main window stands. Positions and sizes are in
// twips (1/1440 inch) relative to the control's container, so the window keeps
// its proportions on screens of any logical resolution.

#include <array>
#include <string_view>

namespace gt::app {

enum class ControlKind {
  ListView,
  PushButton,
  Frame,
  ComboBox,
  OptionButton,
  TextBox,
  ProgressBar
};

struct ControlPlacement {
  std::string_view name;
  ControlKind kind;
  std::string_view container;  // "Form1" for the window itself
  std::string_view caption;
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kClientWidthTwips = 8040;
inline constexpr int kClientHeightTwips = 8325;
inline constexpr int kTwipsPerInch = 1440;

inline constexpr std::string_view kFormName = "Form1";
inline constexpr std::string_view kListHelpText =
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.";

// Containers come before the controls they hold.
inline constexpr std::array<ControlPlacement, 18> kForm1Layout{{
    {"ListView1", ControlKind::ListView, "Form1", "", 120, 120, 7800, 2535},
    {"PushButton3", ControlKind::PushButton, "Form1", "Add Excel File(s)", 120, 2750, 3840, 405},
    {"PushButton6", ControlKind::PushButton, "Form1", "Add All Excel File(s) In Folder", 4080, 2750,
     3840, 405},
    {"PushButton1", ControlKind::PushButton, "Form1", "Clear List", 120, 3260, 3840, 405},
    {"PushButton2", ControlKind::PushButton, "Form1", "Load Sample/Example Files", 4080, 3260, 3840,
     405},
    {"Frame2", ControlKind::Frame, "Form1", "Extract Options", 120, 3690, 7800, 820},
    {"Combo1", ControlKind::ComboBox, "Frame2", "", 240, 300, 7320, 345},
    {"Frame1", ControlKind::Frame, "Form1", "Output Options", 120, 4570, 7800, 735},
    {"Option1", ControlKind::OptionButton, "Frame1", "Put results in separate files for each one",
     240, 300, 4035, 255},
    {"Option2", ControlKind::OptionButton, "Frame1", "Put results in combined file", 4320, 300,
     2655, 255},
    {"Frame5", ControlKind::Frame, "Form1", "Save Option", 120, 5355, 7800, 1815},
    {"Option3", ControlKind::OptionButton, "Frame5", "Save results to this folder:", 240, 300, 2655,
     285},
    {"Frame6", ControlKind::Frame, "Frame5", "", 480, 510, 6840, 810},
    {"Text1", ControlKind::TextBox, "Frame6", "", 240, 300, 5670, 345},
    {"PushButton4", ControlKind::PushButton, "Frame6", "...", 6000, 300, 600, 345},
    {"Option4", ControlKind::OptionButton, "Frame5", "Save results in folder of original file", 240,
     1410, 4935, 285},
    {"PushButton7", ControlKind::PushButton, "Form1", "Start Extracting", 120, 7290, 7800, 405},
    {"ProgressBar1", ControlKind::ProgressBar, "Form1", "Progress Bar", 120, 7810, 7800, 405},
}};

// Pixels for a length in twips at the given logical resolution (dots per inch),
// rounded to the nearest pixel.
int twipsToPixels(int twips, double logicalDpi);

}  // namespace gt::app
