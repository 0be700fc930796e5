#include "spreadsheet/formats/csv/CsvReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/text/Utf8.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/model/CellStore.h"

namespace gt::sheet {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
// No cell holds more than 32,767 characters; a field far beyond that is a
// quote that never closes, and reading on would hold the whole file.
constexpr std::size_t kLongestField = 1024 * 1024;

// Windows-1252 for the bytes 0x80..0x9F; the rest of the range is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

std::string fromWindows1252(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    text::appendUtf8(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte, out);
  }
  return out;
}

char detectDelimiter(std::string_view firstPiece) {
  const std::string_view line = firstPiece.substr(0, firstPiece.find_first_of("\r\n"));
  if (line.find(',') != std::string_view::npos) return ',';
  const auto semicolons = std::count(line.begin(), line.end(), ';');
  const auto tabs = std::count(line.begin(), line.end(), '\t');
  if (semicolons == 0 && tabs == 0) return ',';
  return semicolons >= tabs ? ';' : '\t';
}

class CsvParser {
 public:
  CsvParser(const std::string& fileName, WorkbookSink& sink, char delimiter)
      : fileName_(fileName), sink_(sink), delimiter_(delimiter) {}

  void feed(std::string_view text) {
    for (char c : text) step(c);
  }

  // The line break that ends the first record: "\r\n", "\n" or "\r"; empty
  // while no record has ended.
  const std::string& lineEnding() const { return lineEnding_; }

  void finish() {
    if (state_ == State::Quoted || state_ == State::QuotePending || state_ == State::Unquoted ||
        column_ > 0)
      endField();
  }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuotePending };

  void step(char c) {
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (c == '\n') {
        if (lineEnding_ == "\r" && row_ == 1) lineEnding_ = "\r\n";
        return;
      }
    }
    switch (state_) {
      case State::Quoted:
        if (c == '"')
          state_ = State::QuotePending;
        else
          append(c);
        return;
      case State::QuotePending:
        if (c == '"') {
          append(c);
          state_ = State::Quoted;
          return;
        }
        break;
      case State::FieldStart:
        if (c == '"') {
          state_ = State::Quoted;
          return;
        }
        break;
      case State::Unquoted:
        break;
    }
    if (c == delimiter_) {
      endField();
    } else if (c == '\n' || c == '\r') {
      endField();
      if (lineEnding_.empty()) lineEnding_.assign(1, c);
      endLine();
      skipLineFeed_ = c == '\r';
    } else {
      append(c);
      state_ = State::Unquoted;
    }
  }

  void append(char c) {
    if (field_.size() >= kLongestField) {
      failDamaged(fileName_,
                  "line " + std::to_string(row_ + 1) +
                      " holds a field longer than any cell can hold; is a quote left open?");
    }
    field_ += c;
  }

  void endField() {
    ++column_;
    if (column_ > kMaxColumns)
      failOpen(fileName_, "line " + std::to_string(row_ + 1) + " has more than 16384 fields");
    if (!field_.empty()) {
      if (row_ + 1 > kMaxRows) failOpen(fileName_, "the file has more than 1048576 lines");
      ReadCell cell;
      cell.row = row_ + 1;
      cell.column = column_;
      cell.kind = CellKind::Text;
      std::string converted;
      if (text::isValidUtf8(field_)) {
        cell.text = field_;
      } else {
        converted = fromWindows1252(field_);
        cell.text = converted;
      }
      sink_.cell(cell);
    }
    field_.clear();
    state_ = State::FieldStart;
  }

  void endLine() {
    ++row_;
    column_ = 0;
  }

  const std::string& fileName_;
  WorkbookSink& sink_;
  char delimiter_;
  State state_ = State::FieldStart;
  bool skipLineFeed_ = false;
  std::string lineEnding_;
  std::string field_;
  int32_t row_ = 0;
  int32_t column_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void readCsv(const std::string& path, const std::string& fileName, const std::string& sheetName,
             WorkbookSink& sink) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  std::size_t got = std::fread(piece.get(), 1, kPieceSize, file.get());
  std::string_view first(piece.get(), got);
  TextForm form;
  form.byteOrderMark = first.starts_with("\xEF\xBB\xBF");
  if (form.byteOrderMark) first.remove_prefix(3);
  form.separator = detectDelimiter(first);
  sink.beginSheet(sheetName, true);
  CsvParser parser(fileName, sink, form.separator);
  parser.feed(first);
  while ((got = std::fread(piece.get(), 1, kPieceSize, file.get())) > 0)
    parser.feed(std::string_view(piece.get(), got));
  if (std::ferror(file.get())) failOpen(fileName, "the file cannot be read to its end");
  parser.finish();
  sink.endSheet();
  if (!parser.lineEnding().empty()) form.lineEnding = parser.lineEnding();
  sink.setTextForm(form);
}

}  // namespace gt::sheet
