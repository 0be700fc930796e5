/*
 * Builds the sample workbook that the writer tests save and read back, and compares workbooks cell
 * by cell through EngineInternals, which exposes each sheet's CellStore and string arena.
 * fillResultSample and addValuesSheet fill a book, and addSample runs them in that order;
 * expectSampleReadBack relies on that order when it takes sheet 2 as Results. putCell and
 * setNumber write cell records directly, so kinds and numbers reach the writer exactly as set.
 * expectLibreOfficeShowsOurSample chains save, conversion and reread for each extension.
 */
#include "WriterSamples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "spreadsheet/libreoffice/Converter.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/EngineInternals.h"
#include "support/TestFolder.h"
#include "support/TestWorkbooks.h"

namespace gt::test {
namespace {

using sheet::CellKind;
using sheet::CellRecord;
using sheet::CellStore;
using sheet::EngineInternals;
using sheet::Sheet;
using sheet::StringArena;
using sheet::Workbook;

// For example repeated("ab", 3) is "ababab"; zero or fewer times gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Cells of a sheet, row by row, as (row, column) pairs.
std::vector<std::pair<int32_t, int32_t>> usedCells(const Sheet& sheet, bool withBlanks) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (const CellStore::Row& row : EngineInternals::cells(sheet).rows()) {
    for (const CellRecord& cell : row.cells) {
      // Blank cells that hold only a format are kept on request; each pair carries column + 1, the
      // numbering that find and text are called with in expectSameCells.
      if (withBlanks || cell.kind != CellKind::Empty)
        cells.emplace_back(row.number, cell.column + 1);
    }
  }
  return cells;
}

// Writes kind and number straight into the record, past setValue; the cell's format id is left
// alone, so a format set beforehand stays.
void setNumber(Sheet& sheet, int32_t row, int32_t column, double value, CellKind kind) {
  CellRecord& cell = EngineInternals::cells(sheet).findOrAdd(row, column);
  cell.kind = kind;
  cell.number = value;
}

}  // namespace

void putCell(Sheet& sheet, int32_t row, int32_t column, CellKind kind, std::string_view text,
             double number) {
  CellStore& cells = EngineInternals::cells(sheet);
  CellRecord& cell = cells.findOrAdd(row, column);
  cell.kind = kind;
  // Text and error cells keep their text in the sheet's string arena and ignore number; every
  // other kind keeps number and ignores text.
  if (kind == CellKind::Text || kind == CellKind::Error) {
    cell.text = cells.strings().add(text);
  } else {
    cell.number = number;
  }
}

void expectCellKinds(Sheet& reread, std::initializer_list<ExpectedCell> expected) {
  const CellStore& cells = EngineInternals::cells(reread);
  for (const ExpectedCell& e : expected) {
    const CellRecord* cell = cells.find(e.row, e.column);
    // A missing cell ends the check here, and later expected cells are not looked at.
    ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
    EXPECT_EQ(cell->kind, e.kind) << e.row << "," << e.column;
    // An empty expected text means the text is not compared.
    if (!e.text.empty()) {
      EXPECT_EQ(cells.strings().get(cell->text), e.text);
    }
  }
}

std::vector<std::string> trickyTexts() {
  return {
      "Grüße \"quoted\" <b>&amp;</b> 'x'",
      "日本語のテキスト",
      "emoji \U0001F600 and \U0001D11E beyond the BMP",
      "  two leading, two trailing  ",
      "a  b   c",
      "tab\there",
      "two\nlines\n\nand a gap",
      repeated("abcdefghij", 2000),   // 20,000 one-byte characters
      repeated("\u0436", 9000),       // 18,000 bytes as UTF-16
      repeated("a\U0001F600", 5000),  // pairs that may be cut at a record's end
      "0049",
  };
}

void fillResultSample(Workbook& book) {
  // Sheets are added in front of each other: the last one first.
  book.sheet(1).setName("Last");
  book.sheet(1).setValue(2, 2, "the workbook's own sheet");
  // Each sheet goes in at position 1, so counting down leaves S1 first: S1 … S12, Last. Empty,
  // Many strings and Results then go in front, and Values later, giving Values, Results, Many
  // strings, Empty, S1 … S12, Last.
  for (int i = 12; i >= 1; --i) {
    Sheet& small = book.addSheetBefore(1);
    small.setName("S" + std::to_string(i) + " \u00e4");
    small.setValue(i, i, "sheet " + std::to_string(i));
  }
  book.addSheetBefore(1).setName("Empty");

  Sheet& strings = book.addSheetBefore(1);
  strings.setName("Many strings");
  for (int i = 0; i < 3000; ++i) {
    // é lies below U+0100 and ж above it, so a third of the texts fit one byte per character and
    // the rest need two.
    const std::string text = "item " + std::to_string(i) + (i % 3 == 0 ? " \u00e9" : " \u0436");
    strings.setValue(i + 1, 1, text);
    strings.setValue(i + 1, 2, text);  // each text twice: one entry in a shared table
    strings.setValue(i + 1, 3, std::to_string(i * 7));
  }

  Sheet& results = book.addSheetBefore(1);
  results.setName("Results");
  const std::vector<std::string> texts = trickyTexts();
  // The 11 tricky texts fill row 1, columns 1 to 11.
  for (std::size_t i = 0; i < texts.size(); ++i)
    results.setValue(1, static_cast<int32_t>(i + 1), texts[i]);
  fillSheet(results, {{2, 1, "123"},
                      {2, 2, "12.5"},
                      {2, 3, "-7"},
                      {2, 4, "1E5"},
                      {2, 5, "TRUE"},
                      {3, 1, "0001", "@"},
                      {3, 2, "77", "@"}});
  results.setNumberFormat(3, 3, "@");  // a result that stayed empty
  results.setValue(65536, 256, "last cell");
}

void addValuesSheet(Workbook& book, const std::string& numberFormat) {
  Sheet& values = book.addSheetBefore(1);
  values.setName("Values");
  const double numbers[] = {0.1,        1.0 / 3,
                            0.1 + 0.2,  1e-300,
                            5e-324,     std::numeric_limits<double>::max(),
                            -0.0,       536870911,
                            -536870912, 536870912,
                            123456.78,  -0.07,
                            1e15 + 0.3, 9007199254740993.0,
                            45352.5};
  // The 15 numbers fill rows 1 to 15 and row ends at 16, so true goes to row 16 and false to row
  // 17, and neither gets numberFormat.
  int32_t row = 1;
  for (double number : numbers) {
    values.setNumberFormat(row, 1, numberFormat);
    setNumber(values, row, 1, number, CellKind::Number);
    ++row;
  }
  setNumber(values, row, 1, 1, CellKind::Boolean);
  setNumber(values, row + 1, 1, 0, CellKind::Boolean);
}

Workbook& addSample(sheet::Application& app, const std::string& valuesFormat) {
  Workbook& book = app.add();
  fillResultSample(book);
  addValuesSheet(book, valuesFormat);
  return book;
}

void expectSameCells(Workbook& expected, Workbook& actual, Sameness sameness) {
  // Sheets are matched by position, and a count mismatch ends the comparison at once.
  ASSERT_EQ(actual.sheetCount(), expected.sheetCount());
  for (int position = 1; position <= expected.sheetCount(); ++position) {
    const Sheet& want = expected.sheet(position);
    const Sheet& got = actual.sheet(position);
    EXPECT_EQ(got.name(), want.name());
    const auto cells = usedCells(want, sameness.formattedBlanks);
    // The lists are compared in order, so cells must come back in the same row-by-row order.
    EXPECT_EQ(usedCells(got, sameness.formattedBlanks), cells) << "sheet " << want.name();
    const StringArena& wantStrings = EngineInternals::cells(want).strings();
    const StringArena& gotStrings = EngineInternals::cells(got).strings();
    for (const auto& [row, column] : cells) {
      EXPECT_EQ(got.text(row, column), want.text(row, column))
          << want.name() << " R" << row << "C" << column;
      const CellRecord* wantCell = EngineInternals::cells(want).find(row, column);
      const CellRecord* gotCell = EngineInternals::cells(got).find(row, column);
      // cells came from want, so wantCell is always found; a cell missing from got was already
      // reported by the list comparison.
      if (gotCell == nullptr) continue;
      EXPECT_EQ(gotCell->kind, wantCell->kind) << want.name() << " R" << row << "C" << column;
      if (sameness.numberBits && wantCell->kind == CellKind::Number &&
          gotCell->kind == CellKind::Number) {
        // Bit patterns, not ==: the -0.0 on the Values sheet equals 0.0 under ==, but here it
        // passes only if its sign bit was kept.
        EXPECT_EQ(std::bit_cast<uint64_t>(cellNumber(*gotCell, gotStrings)),
                  std::bit_cast<uint64_t>(cellNumber(*wantCell, wantStrings)))
            << want.name() << " R" << row << "C" << column;
      }
    }
  }
}

bool hasTextFormat(const Workbook& book, const Sheet& sheet, int32_t row, int32_t column) {
  const CellRecord* cell = EngineInternals::cells(sheet).find(row, column);
  // A cell with no record counts as having no text format.
  return cell != nullptr && EngineInternals::formats(book).isText(cell->formatId);
}

void expectSampleReadBack(Workbook& sample, Workbook& reread, Sameness sameness) {
  expectSameCells(sample, reread, sameness);
  ASSERT_GE(reread.sheetCount(), 2);
  // Position 2 is Results because addValuesSheet puts Values in front of it.
  const Sheet& results = reread.sheet(2);
  for (int32_t column = 1; column <= 3; ++column) {
    EXPECT_TRUE(hasTextFormat(reread, results, 3, column)) << "column " << column;
  }
  EXPECT_FALSE(hasTextFormat(reread, results, 2, 1));
}

Sheet& textsReadBack(sheet::Application& app, const std::string& path,
                     const std::vector<std::string>& texts, const PutText& put) {
  constexpr char kMarkupName[] = "R&D \"x\" <1>";
  Workbook& book = app.add();
  Sheet& sheet = book.sheet(1);
  sheet.setName(kMarkupName);
  int32_t row = 1;
  // put gets rows 1, 2, … in the order of texts.
  for (const std::string& text : texts) put(sheet, row++, text);
  book.saveAs(path);
  Sheet& reread = app.open(path).sheet(1);
  EXPECT_EQ(reread.name(), kMarkupName) << path;
  return reread;
}

void expectLibreOfficeShowsOurSample(const std::vector<std::string>& extensions,
                                     const std::string& valuesFormat) {
  const TestFolder scratch;
  // The folder is made before any conversion is asked to write into it.
  scratch.makeFolder("converted");
  sheet::Application app;
  Workbook& book = addSample(app, valuesFormat);
  for (const std::string& extension : extensions) {
    SCOPED_TRACE(extension);
    const std::string saved = scratch.path("ours." + extension);
    // The same book is saved under every extension, and each converted xlsx is opened as a new
    // workbook of app and checked against book.
    book.saveAs(saved);
    Workbook& reread =
        app.open(sheet::convertWithLibreOffice(saved, "xlsx", scratch.path("converted")));
    expectSampleReadBack(book, reread, {.formattedBlanks = true, .numberBits = false});
  }
}

}  // namespace gt::test
