// folder_scan_bench [folders] [files per folder]: builds a folder tree in the
// temporary folder (four subfolders per folder, breadth-first), then scans it
// as "Add All Excel File(s) In Folder" does and prints the time taken and the
// files found; a second scan shows the cost once the tree is in the cache.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ReportSink.h"
#include "filelist/FolderScan.h"

namespace {

class CountingReports : public gt::ReportSink {
 public:
  int count = 0;
  void showReport(const std::string&) override { ++count; }
};

void buildTree(const std::filesystem::path& root, int folders, int filesPerFolder) {
  std::vector<std::filesystem::path> made{root};
  std::filesystem::create_directories(root);
  for (std::size_t next = 0; static_cast<int>(made.size()) < folders; ++next) {
    for (int child = 0; child < 4 && static_cast<int>(made.size()) < folders; ++child) {
      made.push_back(made[next] / ("Folder " + std::to_string(made.size())));
      std::filesystem::create_directory(made.back());
    }
  }
  for (const auto& folder : made) {
    for (int file = 0; file < filesPerFolder; ++file) {
      const char* extension = file % 3 == 0 ? ".xls" : (file % 3 == 1 ? ".xlsx" : ".txt");
      std::ofstream(folder / ("Book " + std::to_string(file) + extension)) << "x";
    }
  }
}

void scanOnce(const std::string& root, const char* label) {
  CountingReports reports;
  std::size_t found = 0;
  int eventsRun = 0;
  const std::clock_t cpuStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  gt::AddFilesFromFolderTree(
      root, "*.xls", [&](const std::string&) { ++found; }, reports, [&] { ++eventsRun; });
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("%-12s %9.1f ms (%.1f ms processor)  %zu files found, %d event turns, %d reports\n",
              label, took.count(), cpuMs, found, eventsRun, reports.count);
}

}  // namespace

int main(int argc, char** argv) {
  const int folders = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int filesPerFolder = argc > 2 ? std::atoi(argv[2]) : 30;
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("gt-folder-scan-bench-" + std::to_string(::getpid()));
  buildTree(root, folders, filesPerFolder);
  std::printf("tree: %d folders, %d files each\n", folders, filesPerFolder);
  scanOnce(root.string(), "first scan");
  scanOnce(root.string(), "second scan");
  std::filesystem::remove_all(root);
  return 0;
}
