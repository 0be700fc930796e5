// Reads a large .ods file the way LibreOffice writes them (every row padded
// with empty cells out to column 16384, empty rows out to row 1048576) and
// prints the time, the peak memory and the cells that reached the sink,
// against a baseline of only unpacking content.xml.
//
//   ods_reader_bench [rows]      makes the file (rows x 10 cells), then reads it
//                                in a fresh process so that its peak memory is
//                                the reader's alone

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "core/TempDir.h"
#include "spreadsheet/formats/ods/OdsReader.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The high-water mark of this process's own memory; unlike ru_maxrss it
// starts afresh with the program.
long peakRssKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string makeContent(long rows) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
                    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)"
                    R"(<office:spreadsheet><table:table table:name="Data">)";
  for (long r = 1; r <= rows; ++r) {
    xml += "<table:table-row>";
    for (int c = 1; c <= 5; ++c) {
      xml += R"(<table:table-cell office:value-type="string"><text:p>item )" + std::to_string(r) +
             "-" + std::to_string(c) + "</text:p></table:table-cell>";
      xml += R"(<table:table-cell office:value-type="float" office:value=")" +
             std::to_string(r * c) + R"("><text:p>)" + std::to_string(r * c) +
             "</text:p></table:table-cell>";
    }
    xml += R"(<table:table-cell table:style-name="ce1" table:number-columns-repeated="16374"/>)"
           "</table:table-row>";
  }
  xml += R"(<table:table-row table:number-rows-repeated=")" + std::to_string(1048576 - rows) +
         R"("><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
         R"(</table:table><table:table table:name="Blank"><table:table-row )"
         R"(table:number-rows-repeated="1048576"><table:table-cell table:style-name="ce1" )"
         R"(table:number-columns-repeated="16384"/></table:table-row></table:table>)"
         "</office:spreadsheet></office:body></office:document-content>";
  return xml;
}

bool writeOds(const std::string& path, const std::string& content) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  static const std::string kMime = "application/vnd.oasis.opendocument.spreadsheet";
  zip_file_add(archive, "mimetype", zip_source_buffer(archive, kMime.data(), kMime.size(), 0), 0);
  zip_file_add(archive, "content.xml",
               zip_source_buffer(archive, content.data(), content.size(), 0), 0);
  return zip_close(archive) == 0;
}

class CountingSink : public gt::sheet::WorkbookSink {
 public:
  void setDate1904(bool) override {}
  int defineFormat(std::string_view) override { return 0; }
  void beginSheet(std::string_view, bool) override {}
  void cell(const gt::sheet::ReadCell& cell) override {
    ++cells;
    textBytes += cell.displayText.size();
    if (cell.row > lastRow) lastRow = cell.row;
    if (cell.column > lastColumn) lastColumn = cell.column;
  }
  void endSheet() override {}
  long cells = 0;
  long textBytes = 0;
  int lastRow = 0;
  int lastColumn = 0;
};

double unpackOnly(const std::string& path) {
  const auto start = Clock::now();
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
  zip_file_t* file = zip_fopen(archive, "content.xml", 0);
  std::vector<char> buffer(64 * 1024);
  while (zip_fread(file, buffer.data(), buffer.size()) > 0) {
  }
  zip_fclose(file);
  zip_discard(archive);
  return secondsSince(start);
}

int readAndReport(const std::string& path) {
  const long rssBefore = peakRssKilobytes();
  CountingSink sink;
  const auto start = Clock::now();
  const double cpuStart = cpuSeconds();
  gt::sheet::readOds(gt::sheet::ZipArchive(path, "large.ods"), sink);
  const double readSeconds = secondsSince(start);
  const double readCpu = cpuSeconds() - cpuStart;
  const double unpackSeconds = unpackOnly(path);
  std::printf("cells emitted        %ld (last row %d, last column %d)\n", sink.cells, sink.lastRow,
              sink.lastColumn);
  std::printf("read time            %.3f s wall, %.3f s processor (%.0f cells/s)\n", readSeconds,
              readCpu, sink.cells / readCpu);
  std::printf("unpack-only baseline %.3f s (reading costs %.1fx unpacking)\n", unpackSeconds,
              readSeconds / unpackSeconds);
  std::printf("peak memory          %ld KiB (%ld KiB before reading)\n", peakRssKilobytes(),
              rssBefore);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read") {
    try {
      return readAndReport(argv[2]);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
      return 1;
    }
  }
  const long rows = argc > 1 ? std::atol(argv[1]) : 100000;
  const gt::TempDir folder("ods-bench");
  const std::string path = folder.file("large.ods");
  {
    const std::string content = makeContent(rows);
    std::printf("content.xml          %.1f MB, %ld rows x 10 cells plus padding to the edge\n",
                content.size() / 1e6, rows);
    if (!writeOds(path, content)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::string self = "/proc/self/exe";
  std::string flag = "--read";
  std::string file = path;
  char* childArgv[] = {self.data(), flag.data(), file.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, childArgv, environ) != 0) return 1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
