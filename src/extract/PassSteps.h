#pragma once

// The numbered steps of every worksheet pass. An error report names the pass
// and the step that failed ("... extractNumericCharacters at line 132"), so
// each number stays as users and support know it: the frame's steps are
// named here, each family's cell steps in its own file, from
// kFirstCellStep on.

namespace gt::pass_steps {

// The workbook.
inline constexpr int kWorkbookName = 100;
inline constexpr int kWorkbookCaption = 102;
inline constexpr int kRefreshWorkbookCaption = 104;
inline constexpr int kListWorksheets = 106;
// Each worksheet.
inline constexpr int kAddResultSheet = 108;
inline constexpr int kNameResultSheet = 110;
inline constexpr int kLastRow = 112;
inline constexpr int kLastColumn = 114;
// Each row.
inline constexpr int kCaptionRowTest = 118;  // the caption shows every hundredth row
inline constexpr int kRowCaption = 120;
inline constexpr int kRefreshRowCaption = 122;
inline constexpr int kRowEvents = 124;
inline constexpr int kUsedColumns = 126;
// Each cell: its text read, then its family's steps.
inline constexpr int kReadText = 128;
inline constexpr int kFirstCellStep = 130;

}  // namespace gt::pass_steps
