// Legacy workbooks through the whole job: twenty .xls files of 2,000 to
// 50,000 cells in one glyphtrawl-batch run, and one .xls of 1,000,000 cells
// (62,500 rows x 16 columns, as BIFF8 holds at most 65,536 rows), each beside
// the same content as .xlsx. Prints the wall and processor times, the peak
// memory, and whether the results equal the .xlsx results cell for cell;
// with --libreoffice-batch, the same runs of another glyphtrawl-batch (one
// that reads and writes .xls through LibreOffice) for comparison.
//
//   xls_bench <scratch dir> [--libreoffice-batch PATH]
//
// The workbooks are made in the scratch folder once: .xlsx by libxlsxwriter,
// the first ten .xls by LibreOffice, the other ten saved by the engine.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BenchWorkbook.h"
#include "ChildRun.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/libreoffice/Converter.h"

namespace {

namespace fs = std::filesystem;
using gt::bench::ChildRun;
using gt::bench::runChild;
using Clock = std::chrono::steady_clock;

constexpr int kBooks = 20;

// The benchmark workbook's content, texts inline as large exports write them.
void writeXlsx(const std::string& path, int rows, int columns, unsigned seed) {
  gt::bench::writeBenchWorkbook(path, rows, columns, seed, true);
}

struct Pair {
  std::string xlsx;
  std::string xls;
  long cells;
};

// Makes the .xlsx and its .xls unless they are there.
Pair makePair(const fs::path& folder, const std::string& stem, int rows, int columns, unsigned seed,
              bool byLibreOffice) {
  Pair pair{(folder / (stem + ".xlsx")).string(), (folder / (stem + ".xls")).string(),
            static_cast<long>(rows) * columns};
  if (!fs::exists(pair.xlsx)) writeXlsx(pair.xlsx, rows, columns, seed);
  if (!fs::exists(pair.xls)) {
    if (byLibreOffice) {
      gt::sheet::convertWithLibreOffice(pair.xlsx, "xls", folder.string());
    } else {
      gt::sheet::Application app;
      app.open(pair.xlsx).saveAs(pair.xls);
    }
  }
  return pair;
}

struct Comparison {
  long cells = 0;
  long different = 0;
};

void compareSheets(gt::sheet::Sheet& a, gt::sheet::Sheet& b, Comparison& result) {
  std::vector<int32_t> columnsA;
  std::vector<int32_t> columnsB;
  const int32_t lastRow = std::max(a.lastRow(), b.lastRow());
  for (int32_t row = 1; row <= lastRow; ++row) {
    a.usedColumns(row, columnsA);
    b.usedColumns(row, columnsB);
    std::set<int32_t> columns(columnsA.begin(), columnsA.end());
    columns.insert(columnsB.begin(), columnsB.end());
    for (int32_t column : columns) {
      ++result.cells;
      if (a.text(row, column) != b.text(row, column)) ++result.different;
    }
  }
}

// Every displayed text of every worksheet of both workbooks.
void compareWorkbooks(const std::string& first, const std::string& second, Comparison& result) {
  gt::sheet::Application app;
  gt::sheet::Workbook& a = app.open(first);
  gt::sheet::Workbook& b = app.open(second);
  if (a.sheetCount() != b.sheetCount()) {
    ++result.different;
    return;
  }
  for (int i = 1; i <= a.sheetCount(); ++i) compareSheets(a.sheet(i), b.sheet(i), result);
}

double readAll(const std::vector<std::string>& paths) {
  const auto start = Clock::now();
  std::string text;
  std::vector<int32_t> columns;
  for (const std::string& path : paths) {
    gt::sheet::Application app;
    for (gt::sheet::Sheet* sheet : app.open(path).worksheets()) {
      for (int32_t row = 1; row <= sheet->lastRow(); ++row) {
        sheet->usedColumns(row, columns);
        for (int32_t column : columns) sheet->text(row, column, text);
      }
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

ChildRun batch(const std::string& program, const fs::path& outFolder,
               const std::vector<std::string>& inputs) {
  fs::remove_all(outFolder);
  fs::create_directories(outFolder);
  std::vector<std::string> arguments = {program, "--rule", "numbers", "--out-dir",
                                        outFolder.string()};
  arguments.insert(arguments.end(), inputs.begin(), inputs.end());
  return runChild(arguments);
}

void printRun(const char* title, const ChildRun& run) {
  std::printf("%-34s %7.3f s wall, %7.3f s processor, %6.1f MB peak%s\n", title, run.seconds,
              run.cpuSeconds, run.peakKilobytes / 1024.0,
              run.exitCode == 0 ? "" : "  (FAILED: exit status not 0)");
}

// The results of the .xls run against those of the .xlsx run.
Comparison compareResults(const std::vector<Pair>& pairs, const fs::path& xlsOut,
                          const fs::path& xlsxOut) {
  Comparison result;
  for (const Pair& pair : pairs) {
    const std::string stem = fs::path(pair.xls).stem().string() + "_Extracted";
    compareWorkbooks((xlsxOut / (stem + ".xlsx")).string(), (xlsOut / (stem + ".xls")).string(),
                     result);
  }
  return result;
}

void printComparison(const char* title, const Comparison& comparison) {
  std::printf("%-34s %ld cells, %ld different%s\n", title, comparison.cells, comparison.different,
              comparison.different == 0 ? " (equal)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--libreoffice-batch")) {
    std::fprintf(stderr, "usage: %s <scratch dir> [--libreoffice-batch PATH]\n", argv[0]);
    return 2;
  }
  const fs::path scratch = fs::path(argv[1]) / "xls-bench";
  const std::string otherBatch = argc == 4 ? argv[3] : "";
  fs::create_directories(scratch);
  try {
    std::vector<Pair> books;
    long cells = 0;
    for (int i = 0; i < kBooks; ++i) {
      const int target = 2000 + i * (48000 / (kBooks - 1));
      const int columns = i % 2 == 0 ? 10 : 20;
      char stem[16];
      std::snprintf(stem, sizeof stem, "book%02d", i + 1);
      books.push_back(
          makePair(scratch, stem, target / columns, columns, 1000u + i, i < kBooks / 2));
      cells += books.back().cells;
    }
    const Pair million = makePair(scratch, "million", 62500, 16, 77u, true);

    std::vector<std::string> xlsFiles;
    std::vector<std::string> xlsxFiles;
    for (const Pair& pair : books) {
      xlsFiles.push_back(pair.xls);
      xlsxFiles.push_back(pair.xlsx);
    }
    std::printf("twenty workbooks, %ld cells (ten .xls made by LibreOffice, ten by the engine)\n",
                cells);
    std::printf("%-34s %7.3f s\n", "engine reads every text, .xls", readAll(xlsFiles));
    std::printf("%-34s %7.3f s\n", "engine reads every text, .xlsx", readAll(xlsxFiles));
    Comparison read;
    for (const Pair& pair : books) compareWorkbooks(pair.xlsx, pair.xls, read);
    printComparison("displayed texts .xls vs .xlsx", read);

    const ChildRun xlsRun = batch(GLYPHTRAWL_BATCH_PATH, scratch / "out-xls", xlsFiles);
    const ChildRun xlsxRun = batch(GLYPHTRAWL_BATCH_PATH, scratch / "out-xlsx", xlsxFiles);
    printRun("batch, twenty .xls (goal < 3 s)", xlsRun);
    printRun("batch, twenty .xlsx", xlsxRun);
    printComparison("results .xls vs .xlsx",
                    compareResults(books, scratch / "out-xls", scratch / "out-xlsx"));

    const ChildRun millionXls = batch(GLYPHTRAWL_BATCH_PATH, scratch / "out-1m-xls", {million.xls});
    const ChildRun millionXlsx =
        batch(GLYPHTRAWL_BATCH_PATH, scratch / "out-1m-xlsx", {million.xlsx});
    std::printf("one workbook, %ld cells\n", million.cells);
    printRun("batch, .xls", millionXls);
    printRun("batch, .xlsx", millionXlsx);
    std::printf("%-34s %7.2f wall, %.2f processor (goal <= 2)\n", "ratio .xls / .xlsx",
                millionXls.seconds / millionXlsx.seconds,
                millionXls.cpuSeconds / millionXlsx.cpuSeconds);
    printComparison("results .xls vs .xlsx",
                    compareResults({million}, scratch / "out-1m-xls", scratch / "out-1m-xlsx"));

    if (!otherBatch.empty()) {
      printRun("other batch, twenty .xls", batch(otherBatch, scratch / "out-lo", xlsFiles));
      printRun("other batch, 1,000,000-cell .xls",
               batch(otherBatch, scratch / "out-lo-1m", {million.xls}));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
