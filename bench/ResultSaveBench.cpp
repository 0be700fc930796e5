// Saves one large result workbook as .xls, .ods and .xlsx with the engine's own
// writers and, for comparison, the way they were saved before: written as
// .xlsx and converted by LibreOffice. Prints wall and processor time, peak
// memory and file sizes.
//
// The result is made from the input the way the extraction rules make
// theirs: half the cells keep their last three characters as text in the
// text format, half keep their digits, which mostly read as numbers.

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/formats/ooxml/XlsxWriter.h"
#include "spreadsheet/io/TempFile.h"
#include "spreadsheet/libreoffice/Converter.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMegabytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss / 1024;
}

double megabytes(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1e6 : 0;
}

long makeResult(gt::sheet::Workbook& source, gt::sheet::Workbook& result) {
  long cells = 0;
  std::string text;
  std::string kept;
  for (gt::sheet::Sheet* sheet : source.worksheets()) {
    gt::sheet::Sheet& target = result.addSheetBefore(1);
    target.setName(sheet->name());
    for (int32_t row = 1; row <= sheet->lastRow(); ++row) {
      for (int32_t column = 1; column <= sheet->lastColumn(); ++column) {
        sheet->text(row, column, text);
        if (text.empty()) continue;
        kept.clear();
        if (column % 2 == 1) {
          kept = text.substr(text.size() > 3 ? text.size() - 3 : 0);
          target.setNumberFormat(row, column, "@");
        } else {
          for (char c : text)
            if (c >= '0' && c <= '9') kept += c;
        }
        target.setValue(row, column, kept);
        ++cells;
      }
    }
  }
  return cells;
}

void measure(const char* what, const std::string& path, const std::function<void()>& save) {
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  const double childCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  const auto start = Clock::now();
  save();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
  const double childCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpuBefore;
  std::printf("%-34s %7.3f s wall, %7.3f s processor (%.3f s in children), %7.1f MB file\n", what,
              wall, cpu + childCpu, childCpu, megabytes(path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <input workbook> <scratch folder>\n", argv[0]);
    return 2;
  }
  const std::string scratch = argv[2];
  try {
    gt::sheet::Application app;
    gt::sheet::Workbook& source = app.open(argv[1]);
    gt::sheet::Workbook& result = app.add();
    const long cells = makeResult(source, result);
    std::printf("result cells %ld; peak memory before saving %ld MB\n", cells,
                peakMegabytes(RUSAGE_SELF));

    measure("native .xls", scratch + "/result.xls",
            [&] { result.saveAs(scratch + "/result.xls"); });
    measure("native .ods", scratch + "/result.ods",
            [&] { result.saveAs(scratch + "/result.ods"); });
    measure("native .xlsx", scratch + "/result.xlsx",
            [&] { result.saveAs(scratch + "/result.xlsx"); });
    std::printf("peak memory after the native saves %ld MB\n", peakMegabytes(RUSAGE_SELF));
    if (gt::sheet::findLibreOffice().empty()) {
      std::printf("LibreOffice is not installed: no figures for the converted saves\n");
      return 0;
    }
    // As saving worked before: xlsx into a private folder, then converted.
    for (const char* extension : {"xls", "ods"}) {
      const std::string target = scratch + "/converted." + extension;
      measure((std::string("xlsx + LibreOffice to .") + extension).c_str(), target, [&] {
        gt::sheet::TempFolder folder;
        const std::string xlsx = folder.file("workbook.xlsx");
        gt::sheet::writeXlsx(result, xlsx, "xlsx", "Cannot save: ");
        gt::sheet::convertForSaving(xlsx, extension, target, "Cannot save: ");
      });
    }
    std::printf("peak memory of LibreOffice %ld MB\n", peakMegabytes(RUSAGE_CHILDREN));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "failed: %s\n", failure.what());
    return 1;
  }
  return 0;
}
