#include "CliTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "spreadsheet/Spreadsheet.h"

extern char** environ;

namespace gt::testing {
namespace {

std::string readZipEntry(const std::filesystem::path& path, const std::string& entry) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) throw std::runtime_error("cannot open " + path.string());
  std::string content;
  zip_stat_t stat;
  zip_file_t* file = nullptr;
  if (zip_stat(archive, entry.c_str(), 0, &stat) == 0 &&
      (file = zip_fopen(archive, entry.c_str(), 0)) != nullptr) {
    content.resize(stat.size);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
  }
  zip_close(archive);
  return content;
}

std::string cellReference(int row, int column) {
  std::string letters;
  for (int c = column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(row);
}

// The built-in codes a text or number cell of these tests can carry.
std::string builtinFormat(int id) {
  switch (id) {
    case 0:
      return "General";
    case 49:
      return "@";
    default:
      return "#" + std::to_string(id);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

}  // namespace

void writeXlsx(const std::filesystem::path& path, const std::vector<SourceSheet>& sheets) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  for (const SourceSheet& spec : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, spec.name.c_str());
    for (const SourceCell& cell : spec.cells) {
      lxw_format* format = nullptr;
      if (!cell.format.empty()) {
        format = workbook_add_format(workbook);
        format_set_num_format(format, cell.format.c_str());
      }
      const auto row = static_cast<lxw_row_t>(cell.row - 1);
      const auto column = static_cast<lxw_col_t>(cell.column - 1);
      if (cell.number) {
        worksheet_write_number(sheet, row, column, *cell.number, format);
      } else {
        worksheet_write_string(sheet, row, column, cell.text.c_str(), format);
      }
    }
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("cannot write xlsx");
}

void PrintTo(const ResultSheet& sheet, std::ostream* out) {
  *out << "sheet '" << sheet.name << "' {";
  for (const auto& [address, text] : sheet.texts) {
    *out << " (" << address.first << "," << address.second << ") '" << text << "'";
  }
  *out << " }";
}

std::vector<ResultSheet> readResult(const std::filesystem::path& path) {
  sheet::Application application;
  sheet::Workbook& book = application.open(path.string());
  std::vector<ResultSheet> sheets;
  std::vector<std::int32_t> columns;
  for (int position = 1; position <= book.sheetCount(); ++position) {
    const sheet::Sheet& sheet = book.sheet(position);
    ResultSheet result{sheet.name(), {}};
    for (std::int32_t row = 1; row <= sheet.lastRow(); ++row) {
      sheet.usedColumns(row, columns);
      for (std::int32_t column : columns) {
        std::string text = sheet.text(row, column);
        if (!text.empty()) result.texts[{row, column}] = std::move(text);
      }
    }
    sheets.push_back(std::move(result));
  }
  return sheets;
}

std::optional<std::string> savedNumberFormat(const std::filesystem::path& path, int sheetPosition,
                                             int row, int column) {
  const std::string sheetXml =
      readZipEntry(path, "xl/worksheets/sheet" + std::to_string(sheetPosition) + ".xml");
  const std::regex cellPattern("<c r=\"" + cellReference(row, column) + "\"([^>]*)>");
  std::smatch cell;
  if (!std::regex_search(sheetXml, cell, cellPattern)) return std::nullopt;
  std::smatch style;
  const std::string attributes = cell[1];
  if (!std::regex_search(attributes, style, std::regex(" s=\"([0-9]+)\""))) return "General";
  const int styleIndex = std::stoi(style[1]);

  const std::string styles = readZipEntry(path, "xl/styles.xml");
  const std::size_t xfsStart = styles.find("<cellXfs");
  const std::string cellXfs = styles.substr(xfsStart, styles.find("</cellXfs>") - xfsStart);
  const std::regex xfPattern("<xf [^>]*numFmtId=\"([0-9]+)\"");
  auto xf = std::sregex_iterator(cellXfs.begin(), cellXfs.end(), xfPattern);
  std::advance(xf, styleIndex);
  const int formatId = std::stoi((*xf)[1]);
  if (formatId < 164) return builtinFormat(formatId);
  std::smatch custom;
  const std::regex customPattern("<numFmt numFmtId=\"" + std::to_string(formatId) +
                                 "\" formatCode=\"([^\"]*)\"");
  if (std::regex_search(styles, custom, customPattern)) return custom[1].str();
  return "#" + std::to_string(formatId);
}

BatchRun runBatch(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  int outPipe[2];
  int errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> argv = {GLYPHTRAWL_BATCH_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned != 0) throw std::runtime_error("cannot start glyphtrawl-batch");
  // The outputs are small; stderr is read after stdout is closed.
  BatchRun run{-1, readAll(outPipe[0]), readAll(errPipe[0])};
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gt-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace gt::testing
