// Which time unit a letter stands for and how much of the time it counts:
// minutes found next to seconds, elapsed units that govern later letters, and
// negative dates and times.

#include "ShownCase.h"

namespace gt::sheet {
namespace {

// 45366.1278435 is 15 March 2024, 3:04:05.678; shown to the whole second
// 3:04:06. The month (3) and the minute (4) differ so the text tells them
// apart.
constexpr double kMarch15 = 45366.1278435;

// Rule: 'm' or 'mm' is the minute when the date or time token right before it
// (with only literals or sub-seconds between) is an hour or a second that no
// minute has claimed yet, or when the token right after it is a second;
// otherwise it is the month. "mmm" and longer are always month names.
class MinutesAfterSeconds : public ShownAsExcel {};
TEST_P(MinutesAfterSeconds, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, MinutesAfterSeconds,
    ::testing::Values(
        ShownCase{0.1278435, "s-m", "6-4"}, ShownCase{kMarch15, "s-m", "6-4"},
        ShownCase{kMarch15, "ss m", "06 4"}, ShownCase{kMarch15, "s\".\"m", "6.4"},
        ShownCase{kMarch15, "ss\\:mm", "06:04"}, ShownCase{kMarch15, "s.0-m", "5.7-4"},
        // Still the month: a day stands between, or the name form.
        ShownCase{kMarch15, "s d m", "6 15 3"}, ShownCase{kMarch15, "ss mmm", "06 Mar"},
        // Each hour or second pairs with one minute.
        ShownCase{kMarch15, "h:mm:ss m", "3:04:06 3"}, ShownCase{kMarch15, "mm:ss m", "04:06 3"},
        ShownCase{kMarch15, "h m m", "3 4 3"},
        // Unchanged: after the hour, before the second.
        ShownCase{kMarch15, "h:m", "3:4"}, ShownCase{kMarch15, "m:ss", "4:06"},
        ShownCase{kMarch15, "d/m/yy", "15/3/24"}));

// 3.14159 days: 271433.376 seconds, so 75 whole hours, 4523 whole minutes,
// 271433 whole seconds; 3 o'clock, 23 minutes and 53 seconds on the clock.
constexpr double kPiDays = 3.14159;

// Rule: after "[h]", "[m]" or "[s]", a later plain h, m or s counts elapsed
// time too (the total number of its unit), unless a larger unit stands before
// it in the section: then it shows what that unit leaves over, as the
// minutes of "[h]:mm" always have. Letters before the elapsed unit keep the
// clock.
class ElapsedUnitsGovernTheSection : public ShownAsExcel {};
TEST_P(ElapsedUnitsGovernTheSection, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Table, ElapsedUnitsGovernTheSection,
    ::testing::Values(ShownCase{kPiDays, "[h]\" [yes, \"h\"]\"", "75 [yes, 75]"},
                      ShownCase{kPiDays, "[s]\" (\"ss\")\"", "271433 (271433)"},
                      ShownCase{kPiDays, "[h]:mm\" \"h", "75:23 75"},
                      ShownCase{0.1, "[hh] hh", "02 02"},
                      ShownCase{kPiDays, "[s] m", "271433 4523"},
                      ShownCase{kPiDays, "[m]:ss\" \"mm:ss", "4523:53 4523:53"},
                      // A larger unit before: the remainder, as on a clock.
                      ShownCase{kPiDays, "[h]:mm:ss", "75:23:53"},
                      ShownCase{kPiDays, "[mm]:ss", "4523:53"},
                      ShownCase{kPiDays, "[h] s", "75 53"},
                      // Before the elapsed unit: the clock.
                      ShownCase{kPiDays, "h [h]", "3 75"}));

// Rule: a negative date or time has no text; the cell fills with '#', as many
// as the characters of the text the value's magnitude shows (the width of a
// column that fits the cell). A value past 31 December 9999 has no text at
// all and keeps the fixed run of eight.
class NegativeDatesAndTimes : public ShownAsExcel {};
TEST_P(NegativeDatesAndTimes, Shows) {
  expectShown(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, NegativeDatesAndTimes,
                         ::testing::Values(ShownCase{-1, "m/d/yyyy", "########"},  // 1/1/1900
                                           ShownCase{-0.5, "h:mm", "#####"},       // 12:00
                                           ShownCase{-0.25, "h:mm AM/PM", "#######"},
                                           ShownCase{-45366, "yyyy-mm-dd", "##########"},
                                           ShownCase{-1, "dddd, mmmm d, yyyy",
                                                     "#######################"},
                                           ShownCase{-2.5, "[h]:mm", "#####"},
                                           // Characters, not bytes: "1900年1月1日".
                                           ShownCase{-1, "yyyy\"年\"m\"月\"d\"日\"", "#########"},
                                           ShownCase{-2958466, "m/d/yyyy", "########"}));

}  // namespace
}  // namespace gt::sheet
