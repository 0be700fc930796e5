#pragma once

// The locators that error reports name: the build's name, the procedure's
// container and name ("in Glyphtrawl2021/08/31.Form1.PushButton7_Click ").
// They are texts users see and send in, so they keep the names of the window's
// controls whatever the code that runs under them is called.

#include <string>
#include <string_view>

namespace gt::locators {

inline constexpr std::string_view kStartUp = "Form1.Form_Load";
inline constexpr std::string_view kStartExtracting = "Form1.PushButton7_Click";
inline constexpr std::string_view kRuleChosen = "Form1.Combo1_Click";
inline constexpr std::string_view kSeparateFilesChosen = "Form1.Option1_Click";
inline constexpr std::string_view kCombinedFileChosen = "Form1.Option2_Click";
inline constexpr std::string_view kSavePlaceChosen = "Form1.SaveOption_Click";
inline constexpr std::string_view kFolderTextChanged = "Form1.Text1_Change";
inline constexpr std::string_view kBrowseOutputFolder = "Form1.PushButton4_Click";
inline constexpr std::string_view kClearList = "Form1.PushButton1_Click";
inline constexpr std::string_view kAddSamples = "Form1.PushButton2_Click";
inline constexpr std::string_view kAddFiles = "Form1.PushButton3_Click";
inline constexpr std::string_view kAddFolderFiles = "Form1.PushButton6_Click";

// The locator of a procedure: "in Glyphtrawl2021/08/31." + procedure + " ".
std::string locatorOf(std::string_view procedure);

// The locator of a worksheet pass, named by its procedure name
// ("extractNumericCharacters").
std::string passLocatorOf(std::string_view procedureName);

}  // namespace gt::locators
