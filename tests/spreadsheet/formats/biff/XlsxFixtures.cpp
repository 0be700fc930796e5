/*
 * Builds the fixture workbooks with libxlsxwriter and turns them into .xls with LibreOffice. Each
 * writer function creates one .xlsx at the given path and closes it through close(), which throws
 * if libxlsxwriter reports an error. switchTo1904 then reopens a finished file with libzip and
 * patches its workbook part, so it must run after close. convertToXls starts LibreOffice headless
 * with a throwaway profile under outDir, holding a registry setting written before the launch.
 * xlsxFixtures pairs each file stem with its writer.
 */
#include "XlsxFixtures.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "spreadsheet/libreoffice/Converter.h"

namespace gt::test {
namespace {

// Each call adds a new format object to the workbook, which owns it; the same code requested twice
// gives two formats.
lxw_format* numberFormat(lxw_workbook* book, const char* code) {
  lxw_format* format = workbook_add_format(book);
  format_set_num_format(format, code);
  return format;
}

void close(lxw_workbook* book) {
  // Closing both writes and frees the workbook, so the handle is gone whether or not this throws.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
}

void writeSharedStrings(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Strings");
  const char* words[] = {"alpha", "Ωμέγα", "日本語のテキスト", "café crème", "plain"};
  // Writes 400 rows by 2 columns. The word cycles with (row + column) % 5 and the row-column
  // suffix makes each text distinct. For example, row 3, column 1 gives "Ωμέγα 3-1".
  for (lxw_row_t row = 0; row < 400; ++row) {
    for (lxw_col_t column = 0; column < 2; ++column) {
      const std::string text = std::string(words[(row + column) % 5]) + " " + std::to_string(row) +
                               "-" + std::to_string(column);
      worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
    }
  }
  std::string longText;
  // Builds 700 pieces mixing a two-byte character, a three-byte character and ASCII pairs. The
  // result is a single text far longer than one record holds.
  for (int i = 0; i < 700; ++i) longText += i % 7 == 0 ? "é" : (i % 11 == 0 ? "語" : "ab");
  worksheet_write_string(sheet, 400, 0, longText.c_str(), nullptr);
  worksheet_write_string(sheet, 401, 0, "after the long one", nullptr);
  close(book);
}

void writeNumbers(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Numbers");
  lxw_format* formats[] = {nullptr, numberFormat(book, "#,##0.00"), numberFormat(book, "0.0%"),
                           numberFormat(book, "0.000"), numberFormat(book, "[$$-409]#,##0.00")};
  for (lxw_row_t row = 0; row < 60; ++row) {
    for (lxw_col_t column = 0; column < 8; ++column) {
      // Even columns hold integers and odd columns hold two-place decimals. Every third row is
      // negated, so row 0, column 0 goes out as -0.0. For example, row 2, column 3 gives (2002 +
      // 3) / 100 = 20.05 with formats[0], the default.
      const double value =
          column % 2 == 0 ? static_cast<double>(row * 37 + column) : (row * 1001 + column) / 100.0;
      worksheet_write_number(sheet, row, column, row % 3 == 0 ? -value : value,
                             formats[(row + column) % 5]);
    }
  }
  // Row 60 is left empty; row 61 holds a large integer, a sum that isn't exactly 0.3, and a small
  // exponent.
  worksheet_write_number(sheet, 61, 0, 123456789012.0, nullptr);
  worksheet_write_number(sheet, 61, 1, 0.1 + 0.2, nullptr);
  worksheet_write_number(sheet, 61, 2, 1e-7, nullptr);
  close(book);
}

std::string readPart(zip_t* archive, const char* name) {
  zip_stat_t stat;
  // Opens the entry only when zip_stat finds it; a missing entry and a failed open both end in the
  // throw below.
  zip_file_t* part = zip_stat(archive, name, 0, &stat) == 0 ? zip_fopen(archive, name, 0) : nullptr;
  if (part == nullptr) throw std::runtime_error(std::string("no part ") + name);
  std::string bytes(stat.size, '\0');
  zip_fread(part, bytes.data(), stat.size);
  zip_fclose(part);
  return bytes;
}

// libxlsxwriter writes the 1900 date system only; the workbook part is
// changed to say 1904.
void switchTo1904(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (archive == nullptr) throw std::runtime_error("cannot reopen " + path);
  std::string workbook = readPart(archive, "xl/workbook.xml");
  const std::string::size_type at = workbook.find("<workbookPr");
  if (at == std::string::npos) throw std::runtime_error("no workbookPr");
  // 11 is the length of "<workbookPr", so the attribute goes straight after the element name,
  // ahead of its existing attributes.
  workbook.insert(at + 11, " date1904=\"1\"");
  // With freep 0, libzip reads from workbook's buffer at zip_close, so that string has to live
  // until the close below.
  zip_source_t* source = zip_source_buffer(archive, workbook.data(), workbook.size(), 0);
  zip_file_add(archive, "xl/workbook.xml", source, ZIP_FL_OVERWRITE);
  if (zip_close(archive) != 0) throw std::runtime_error("cannot rewrite " + path);
}

void writeDates1904(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Dates");
  lxw_format* formats[] = {numberFormat(book, "yyyy-mm-dd"), numberFormat(book, "d mmm yyyy hh:mm"),
                           numberFormat(book, "hh:mm:ss"), numberFormat(book, "dddd")};
  // Serial numbers, which the 1904 system counts from 1904-01-01.
  for (lxw_row_t row = 0; row < 20; ++row) {
    for (lxw_col_t column = 0; column < 4; ++column) {
      // For example, row 2, column 1 gives 30000 + 194.5 + 0.3 = 30194.8. Each column has its own
      // format: a date, a date with time, a time and a weekday.
      const double serial = 30000 + row * 97.25 + column * 0.3;
      worksheet_write_number(sheet, row, column, serial, formats[column]);
    }
  }
  // Serial 0 is the first day of the 1904 system.
  worksheet_write_number(sheet, 20, 0, 0, formats[0]);
  close(book);
  // Runs only after close, because it rewrites the finished archive.
  switchTo1904(path);
}

void writeFormulas(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Formulas");
  worksheet_write_string(sheet, 0, 0, "North", nullptr);
  worksheet_write_number(sheet, 0, 1, 12, nullptr);
  for (lxw_row_t row = 1; row < 30; ++row) {
    const std::string text = "item " + std::to_string(row);
    const std::string formula = "=\"item \"&" + std::to_string(row);
    // The last argument is the saved result that libxlsxwriter stores, since it computes no
    // formulas. Row r gives "item r" as text and 12·r as a number.
    worksheet_write_formula_str(sheet, row, 0, formula.c_str(), nullptr, text.c_str());
    const std::string sum = "=B1*" + std::to_string(row);
    worksheet_write_formula_num(sheet, row, 1, sum.c_str(), nullptr, 12.0 * row);
  }
  worksheet_write_formula_str(sheet, 30, 0, "=A1&\"-\"&B1", nullptr, "North-12");
  // The formula's saved result is an empty text.
  worksheet_write_formula_str(sheet, 31, 0, "=\"\"", nullptr, "");
  worksheet_write_formula_num(sheet, 32, 0, "=B1/4", numberFormat(book, "0.00"), 3);
  close(book);
}

// Registry contents written into the throwaway profile before LibreOffice starts, so that formulas
// are recalculated during the conversion.
constexpr const char* kRecalculateOnLoad =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry" )"
    R"(xmlns:xs="http://www.w3.org/2001/XMLSchema" )"
    R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
    R"(<item oor:path="/org.openoffice.Office.Calc/Formula/Load">)"
    R"(<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>)"
    R"(</oor:items>)";

// Several sheets, a hidden one and an empty one; booleans, a merged range,
// line breaks and spaces in texts, a styled blank far out.
void writeSheets(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* values = workbook_add_worksheet(book, "Values");
  worksheet_write_string(values, 0, 0, "text", nullptr);
  worksheet_write_boolean(values, 0, 1, 1, nullptr);
  worksheet_write_boolean(values, 0, 2, 0, nullptr);
  worksheet_write_string(values, 1, 0, "a  b   c", nullptr);
  worksheet_write_string(values, 1, 1, "line one\nline two", nullptr);
  worksheet_write_string(values, 1, 2, " lead", nullptr);
  worksheet_merge_range(values, 2, 0, 2, 2, "merged", nullptr);
  worksheet_write_string(values, 2, 3, "after merge", nullptr);
  lxw_format* shaded = workbook_add_format(book);
  format_set_bg_color(shaded, LXW_COLOR_YELLOW);
  // Row 99, column 25 is Z100. The cell is blank with only a fill.
  worksheet_write_blank(values, 99, 25, shaded);
  lxw_datetime moment = {2024, 3, 5, 18, 0, 0};
  worksheet_write_datetime(values, 3, 0, &moment, numberFormat(book, "yyyy-mm-dd hh:mm"));
  lxw_worksheet* hidden = workbook_add_worksheet(book, "Hidden");
  worksheet_write_string(hidden, 4, 2, "x", nullptr);
  worksheet_hide(hidden);
  // Added with no cells, so the workbook has an empty sheet.
  workbook_add_worksheet(book, "Empty");
  close(book);
}

}  // namespace

std::string convertToXls(const std::string& xlsxPath, const std::string& outDir) {
  namespace fs = std::filesystem;
  const std::string program = sheet::findLibreOffice();
  if (program.empty()) throw std::runtime_error("LibreOffice is not installed");
  // The profile lives under outDir, so LibreOffice neither reads nor changes the user's own
  // profile.
  const fs::path profile = fs::path(outDir) / "lo-profile";
  fs::create_directories(profile / "user");
  std::ofstream(profile / "user" / "registrymodifications.xcu") << kRecalculateOnLoad;
  const std::string command = "'" + program +
                              "' --headless --norestore -env:UserInstallation=file://" +
                              fs::absolute(profile).string() + " --convert-to xls --outdir '" +
                              outDir + "' '" + xlsxPath + "' > /dev/null 2>&1";
  // LibreOffice names its output after the input's stem, so that name is rebuilt here to check for
  // the file and return it.
  const std::string produced = (fs::path(outDir) / fs::path(xlsxPath).stem()).string() + ".xls";
  // Both the exit status and the file's existence are checked. A throw happens before remove_all,
  // so the profile stays in outDir after a failure.
  if (std::system(command.c_str()) != 0 || !fs::exists(produced)) {
    throw std::runtime_error("LibreOffice did not convert " + xlsxPath);
  }
  fs::remove_all(profile);
  return produced;
}

const std::vector<XlsxFixture>& xlsxFixtures() {
  // Built once on the first call. The names become file stems for both the .xlsx and the .xls.
  static const std::vector<XlsxFixture> fixtures = {
      {"sst-continue", writeSharedStrings},
      {"rk-mulrk", writeNumbers},
      {"date1904", writeDates1904},
      {"formula-string", writeFormulas},
      {"sheets", writeSheets},
  };
  return fixtures;
}

}  // namespace gt::test
