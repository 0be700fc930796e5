#include "spreadsheet/formats/ods/OdsReader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "spreadsheet/formats/ods/OdsValues.h"
#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/XmlStream.h"

namespace gt::sheet {
namespace {

constexpr int64_t kMaxRows = 1048576;
constexpr int64_t kMaxColumns = 16384;
// A few bytes of XML can repeat one cell over a whole sheet; past this many
// cells a file is refused rather than left to exhaust memory.
constexpr int64_t kMaxCellsPerWorkbook = 100'000'000;
// Repeated cells copy their texts; past this many bytes of copies a file
// is refused for the same reason.
constexpr int64_t kMaxRepeatedTextBytes = int64_t{1} << 30;
// text:s text:c="n" writes n spaces; no cell can show more than this.
constexpr int64_t kMaxSpaceRun = 32767;
// A cell's text beyond this is a file made to exhaust memory (a spreadsheet
// cell holds at most 32767 characters).
constexpr size_t kMaxCellTextBytes = size_t{16} << 20;
constexpr std::size_t kMimeTypeLimit = 256;

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kCalcExtNs =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

enum class Tag : uint8_t {
  Other,
  Spreadsheet,
  Table,
  Row,
  Cell,
  CoveredCell,
  Paragraph,
  Spaces,
  Tab,
  LineBreak,
  Hidden,  // comments, notes and drawings: their text is not the cell's
};

// The attributes of a table cell that the reader takes, found in one pass
// over them (the first of each name, as findAttribute finds it): a cell's
// start is the commonest tag of a spreadsheet.
struct CellAttributes {
  const char* repeat = nullptr;
  const char* valueType = nullptr;
  const char* value = nullptr;
  const char* dateValue = nullptr;
  const char* timeValue = nullptr;
  const char* booleanValue = nullptr;
  const char* stringValue = nullptr;
  const char* extendedType = nullptr;
};

CellAttributes cellAttributes(const char** attributes) {
  CellAttributes found;
  auto take = [](const char*& slot, const char* value) {
    if (slot == nullptr) slot = value;
  };
  for (const char** at = attributes; *at != nullptr; at += 2) {
    const ExpandedName name = splitExpandedName(at[0]);
    if (name.uri == kOfficeNs) {
      if (name.local == "value-type") take(found.valueType, at[1]);
      if (name.local == "value") take(found.value, at[1]);
      if (name.local == "date-value") take(found.dateValue, at[1]);
      if (name.local == "time-value") take(found.timeValue, at[1]);
      if (name.local == "boolean-value") take(found.booleanValue, at[1]);
      if (name.local == "string-value") take(found.stringValue, at[1]);
    } else if (name.uri == kTableNs) {
      if (name.local == "number-columns-repeated") take(found.repeat, at[1]);
    } else if (name.uri == kCalcExtNs) {
      if (name.local == "value-type") take(found.extendedType, at[1]);
    }
  }
  return found;
}

Tag classify(std::string_view name) {
  const ExpandedName q = splitExpandedName(name);
  if (q.uri == kTableNs) {
    if (q.local == "table") return Tag::Table;
    if (q.local == "table-row") return Tag::Row;
    if (q.local == "table-cell") return Tag::Cell;
    if (q.local == "covered-table-cell") return Tag::CoveredCell;
  } else if (q.uri == kTextNs) {
    if (q.local == "p" || q.local == "h") return Tag::Paragraph;
    if (q.local == "s") return Tag::Spaces;
    if (q.local == "tab") return Tag::Tab;
    if (q.local == "line-break") return Tag::LineBreak;
    if (q.local == "note") return Tag::Hidden;
  } else if (q.uri == kOfficeNs) {
    if (q.local == "spreadsheet") return Tag::Spreadsheet;
    if (q.local == "annotation") return Tag::Hidden;
  } else if (q.uri == kDrawNs) {
    return Tag::Hidden;
  }
  return Tag::Other;
}

// A cell of the row being read, kept until the row's end tells how often
// the row repeats.
struct PendingCell {
  int64_t column = 0;  // 0-based
  int64_t repeat = 1;
  CellKind kind = CellKind::Empty;
  double number = 0;
  bool hasStringValue = false;  // office:string-value gives the text
  std::string value;
  std::string display;
  bool hasDisplay = false;
};

// The reader of content.xml: follows tables, rows and cells and hands
// finished rows to the sink.
class ContentHandler : public XmlHandler {
 public:
  ContentHandler(WorkbookSink& sink, const std::string& fileName)
      : sink_(sink), fileName_(fileName) {}

  void startElement(std::string_view name, const char** attributes) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view data) override;

  bool sawSpreadsheet() const { return sawSpreadsheet_; }
  int sheetCount() const { return sheetCount_; }

 private:
  void startTable(const char** attributes);
  void startRow(const char** attributes);
  void startCell(const char** attributes);
  void startInCell(Tag tag, const char** attributes);
  void endCell();
  void endRow();
  void emitRow(int64_t repeat);
  void appendDisplay(char c, int64_t count);
  void checkCellTextSize() const;
  void advanceColumn(int64_t count);
  int64_t repeatOf(const char** attributes, std::string_view local);
  // The repeat count written as text in the attribute of that name, or 1.
  int64_t repeatIn(const char* text, std::string_view local);
  [[noreturn]] void fail(const std::string& reason) const;

  WorkbookSink& sink_;
  const std::string& fileName_;
  std::vector<Tag> stack_;
  // While set, everything up to the end of the element at this depth is ignored.
  std::optional<size_t> skipUntil_;

  bool sawSpreadsheet_ = false;
  int sheetCount_ = 0;
  std::string sheetName_;
  std::optional<size_t> tableDepth_;
  std::optional<size_t> rowDepth_;
  std::optional<size_t> cellDepth_;
  std::optional<size_t> paragraphDepth_;

  int64_t nextRow_ = 0;  // 0-based
  int64_t rowRepeat_ = 1;
  int64_t nextColumn_ = 0;  // 0-based
  std::vector<PendingCell> rowCells_;
  size_t rowCellCount_ = 0;  // rowCells_ beyond this are spare, kept for their buffers
  PendingCell* cell_ = nullptr;
  bool cellHasValueType_ = false;
  int paragraphCount_ = 0;
  size_t paragraphStart_ = 0;
  bool lastWasCollapsibleSpace_ = false;
  int64_t emittedCells_ = 0;
  int64_t repeatedTextBytes_ = 0;
};

void ContentHandler::fail(const std::string& reason) const {
  failOpen(fileName_, reason);
}

int64_t ContentHandler::repeatOf(const char** attributes, std::string_view local) {
  return repeatIn(findAttribute(attributes, kTableNs, local), local);
}

int64_t ContentHandler::repeatIn(const char* text, std::string_view local) {
  if (text == nullptr) return 1;
  const std::optional<int64_t> repeat = parseOdsRepeat(text);
  if (!repeat) fail("the file is damaged (table:" + std::string(local) + "=\"" + text + "\")");
  return *repeat;
}

void ContentHandler::startElement(std::string_view name, const char** attributes) {
  const Tag tag = classify(name);
  const size_t depth = stack_.size();
  stack_.push_back(tag);
  if (skipUntil_) return;
  if (cellDepth_) return startInCell(tag, attributes);
  const Tag parent = depth > 0 ? stack_[depth - 1] : Tag::Other;
  if (!tableDepth_) {
    if (tag == Tag::Spreadsheet) sawSpreadsheet_ = true;
    if (tag == Tag::Table && parent == Tag::Spreadsheet) {
      tableDepth_ = depth;
      startTable(attributes);
    }
    return;
  }
  if (tag == Tag::Hidden || tag == Tag::Table) {
    skipUntil_ = depth;  // shapes and tables inside a sheet hold no cells of it
  } else if (tag == Tag::Row && !rowDepth_) {
    rowDepth_ = depth;
    startRow(attributes);
  } else if (tag == Tag::Cell && rowDepth_) {
    cellDepth_ = depth;
    startCell(attributes);
  } else if (tag == Tag::CoveredCell && rowDepth_) {
    // Hidden by a merged cell: it takes its columns but shows nothing.
    advanceColumn(repeatOf(attributes, "number-columns-repeated"));
    skipUntil_ = depth;
  }
}

void ContentHandler::startInCell(Tag tag, const char** attributes) {
  const size_t depth = stack_.size() - 1;
  if (tag == Tag::Hidden || tag == Tag::Table || tag == Tag::Cell || tag == Tag::Row) {
    skipUntil_ = depth;
    return;
  }
  if (!paragraphDepth_) {
    if (tag != Tag::Paragraph) return;
    paragraphDepth_ = depth;
    if (paragraphCount_++ > 0) cell_->display.push_back('\n');
    cell_->hasDisplay = true;
    paragraphStart_ = cell_->display.size();
    lastWasCollapsibleSpace_ = false;
    return;
  }
  if (tag == Tag::Spaces) {
    const char* count = findAttribute(attributes, kTextNs, "c");
    const std::optional<int64_t> spaces = count ? parseOdsRepeat(count) : int64_t{1};
    appendDisplay(' ', spaces ? std::min(*spaces, kMaxSpaceRun) : 1);
  } else if (tag == Tag::Tab) {
    appendDisplay('\t', 1);
  } else if (tag == Tag::LineBreak) {
    appendDisplay('\n', 1);
  }
}

void ContentHandler::appendDisplay(char c, int64_t count) {
  cell_->display.append(static_cast<size_t>(count), c);
  lastWasCollapsibleSpace_ = false;
  checkCellTextSize();
}

void ContentHandler::checkCellTextSize() const {
  if (cell_->display.size() > kMaxCellTextBytes) {
    fail("sheet '" + sheetName_ + "' has a cell whose text is longer than " +
         std::to_string(kMaxCellTextBytes >> 20) + " MiB");
  }
}

void ContentHandler::characters(std::string_view data) {
  if (!paragraphDepth_ || skipUntil_) return;
  // XML white space in a paragraph collapses: runs become one space, and
  // none is kept at the paragraph's start. Written spaces come as text:s.
  std::string& display = cell_->display;
  for (char c : data) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!space) {
      display.push_back(c);
      lastWasCollapsibleSpace_ = false;
    } else if (!lastWasCollapsibleSpace_ && display.size() > paragraphStart_) {
      display.push_back(' ');
      lastWasCollapsibleSpace_ = true;
    }
  }
  checkCellTextSize();
}

void ContentHandler::startTable(const char** attributes) {
  const char* name = findAttribute(attributes, kTableNs, "name");
  ++sheetCount_;
  sheetName_ = name != nullptr ? name : "Sheet" + std::to_string(sheetCount_);
  nextRow_ = 0;
  sink_.beginSheet(sheetName_, true);
}

void ContentHandler::startRow(const char** attributes) {
  rowRepeat_ = repeatOf(attributes, "number-rows-repeated");
  nextColumn_ = 0;
  rowCellCount_ = 0;
}

void ContentHandler::startCell(const char** attributes) {
  const CellAttributes found = cellAttributes(attributes);
  if (rowCellCount_ == rowCells_.size()) rowCells_.emplace_back();
  cell_ = &rowCells_[rowCellCount_];
  cell_->column = nextColumn_;
  cell_->repeat = repeatIn(found.repeat, "number-columns-repeated");
  cell_->kind = CellKind::Text;
  cell_->number = 0;
  cell_->hasStringValue = false;
  cell_->value.clear();
  cell_->display.clear();
  cell_->hasDisplay = false;
  paragraphCount_ = 0;

  const char* type = found.valueType;
  cellHasValueType_ = type != nullptr;
  const std::string_view valueType = type != nullptr ? type : "";
  std::optional<double> number;
  if (valueType == "float" || valueType == "percentage" || valueType == "currency") {
    if (found.value != nullptr) number = parseOdsNumber(found.value);
  } else if (valueType == "date") {
    if (found.dateValue != nullptr) number = parseOdsDate(found.dateValue);
  } else if (valueType == "time") {
    if (found.timeValue != nullptr) number = parseOdsDuration(found.timeValue);
  } else if (valueType == "boolean") {
    const std::string_view flag = found.booleanValue != nullptr ? found.booleanValue : "";
    if (flag == "true" || flag == "1" || flag == "false" || flag == "0") {
      cell_->kind = CellKind::Boolean;
      cell_->number = (flag == "true" || flag == "1") ? 1 : 0;
    }
  } else if (const char* text = found.stringValue) {
    cell_->value = text;
    cell_->hasStringValue = true;
  }
  if (number) {
    cell_->kind = CellKind::Number;
    cell_->number = *number;
  }
  const char* extendedType = found.extendedType;
  if (extendedType != nullptr && std::string_view(extendedType) == "error") {
    cell_->kind = CellKind::Error;
  }
}

void ContentHandler::endElement(std::string_view) {
  stack_.pop_back();
  const size_t depth = stack_.size();
  if (skipUntil_) {
    if (depth == *skipUntil_) skipUntil_.reset();
    return;
  }
  if (paragraphDepth_ && depth == *paragraphDepth_) {
    paragraphDepth_.reset();
  } else if (cellDepth_ && depth == *cellDepth_) {
    cellDepth_.reset();
    endCell();
  } else if (rowDepth_ && depth == *rowDepth_) {
    rowDepth_.reset();
    endRow();
  } else if (tableDepth_ && depth == *tableDepth_) {
    tableDepth_.reset();
    sink_.endSheet();
  }
}

// Empty cells beyond the sheet's edge hold nothing; the count stops there
// so that any number of them cannot overflow it.
void ContentHandler::advanceColumn(int64_t count) {
  nextColumn_ = std::min(nextColumn_ + count, kMaxColumns + 1);
}

void ContentHandler::endCell() {
  PendingCell& cell = *cell_;
  cell_ = nullptr;
  const int64_t end = nextColumn_ + cell.repeat;
  advanceColumn(cell.repeat);
  // A cell without a value type and without text is formatting only.
  if (!cellHasValueType_ && cell.display.empty()) return;
  if (end > kMaxColumns) {
    fail("sheet '" + sheetName_ + "' has a cell beyond column " + std::to_string(kMaxColumns));
  }
  if (cell.kind == CellKind::Text && !cell.hasStringValue) cell.value = cell.display;
  if (cell.kind == CellKind::Error) cell.value = cell.display;
  ++rowCellCount_;
}

void ContentHandler::endRow() {
  const int64_t repeat = rowRepeat_;
  if (rowCellCount_ > 0) emitRow(repeat);
  // Empty rows beyond the sheet's edge hold nothing; only their count moves.
  nextRow_ = std::min(nextRow_ + repeat, kMaxRows + 1);
}

void ContentHandler::emitRow(int64_t repeat) {
  if (nextRow_ + repeat > kMaxRows) {
    fail("sheet '" + sheetName_ + "' has a cell beyond row " + std::to_string(kMaxRows));
  }
  int64_t cellsPerRow = 0;
  int64_t textBytesOnce = 0;
  int64_t textBytesPerRow = 0;
  for (size_t i = 0; i < rowCellCount_; ++i) {
    const PendingCell& cell = rowCells_[i];
    const auto bytes = static_cast<int64_t>(cell.value.size() + cell.display.size());
    cellsPerRow += cell.repeat;
    textBytesOnce += bytes;
    textBytesPerRow += bytes * cell.repeat;
  }
  if (cellsPerRow * repeat > kMaxCellsPerWorkbook - emittedCells_) {
    fail("it repeats its cells to more than " + std::to_string(kMaxCellsPerWorkbook) + " cells");
  }
  const int64_t copiedBytes = textBytesPerRow * repeat - textBytesOnce;
  if (copiedBytes > kMaxRepeatedTextBytes - repeatedTextBytes_) {
    fail("it repeats its texts to more than " + std::to_string(kMaxRepeatedTextBytes >> 20) +
         " MiB");
  }
  emittedCells_ += cellsPerRow * repeat;
  repeatedTextBytes_ += copiedBytes;
  ReadCell out;
  for (int64_t r = 0; r < repeat; ++r) {
    out.row = static_cast<int32_t>(nextRow_ + r + 1);
    for (size_t i = 0; i < rowCellCount_; ++i) {
      const PendingCell& cell = rowCells_[i];
      out.kind = cell.kind;
      out.number = cell.number;
      out.text = cell.value;
      out.displayText = cell.display;
      out.hasDisplayText = cell.hasDisplay;
      for (int64_t c = 0; c < cell.repeat; ++c) {
        out.column = static_cast<int32_t>(cell.column + c + 1);
        sink_.cell(out);
      }
    }
  }
}

// An OpenDocument package names its kind in "mimetype"; a text document or
// a drawing is refused by name rather than read as an empty workbook.
void checkMimeType(const ZipArchive& archive) {
  const std::string mimeType = readMimeType(archive);
  if (!mimeType.empty() && !mimeType.starts_with(kOdsMimeType)) {
    failOpen(archive.fileName(),
             "it is an OpenDocument file but not a spreadsheet (" + mimeType + ")");
  }
}

// Encrypted packages keep their parts' keys in the manifest; their
// content.xml is not XML at all.
void checkNotEncrypted(const ZipArchive& archive) {
  constexpr std::string_view kManifest = "META-INF/manifest.xml";
  constexpr std::string_view kMarker = "encryption-data";
  if (!archive.has(kManifest)) return;
  std::string window;  // the end of the last piece, where a marker may begin
  bool encrypted = false;
  archive.read(kManifest, [&](const char* data, std::size_t size) {
    if (encrypted) return;
    window.append(data, size);
    encrypted = window.find(kMarker) != std::string::npos;
    window.erase(0, window.size() > kMarker.size() ? window.size() - kMarker.size() : 0);
  });
  if (encrypted) failOpen(archive.fileName(), "it is password-protected");
}

// Reads the spreadsheet's tables, which parse hands to the handler it is
// given, and refuses a document without them.
void readContent(const std::string& fileName, WorkbookSink& sink,
                 const std::function<void(XmlHandler&)>& parse) {
  sink.setDate1904(false);
  ContentHandler handler(sink, fileName);
  parse(handler);
  if (!handler.sawSpreadsheet())
    failOpen(fileName, "it is an OpenDocument file but not a spreadsheet");
  if (handler.sheetCount() == 0) failOpen(fileName, "it holds no sheets");
}

// The start tag of the document's root element as the head of the file
// shows it, past a byte order mark, the XML declaration, comments,
// processing instructions and a document type; empty when it is not there
// whole.
std::string_view rootStartTag(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  std::size_t at = 0;
  for (;;) {
    at = head.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos || head[at] != '<') return {};
    const std::string_view rest = head.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("<?")) {
      end = head.find("?>", at);
      if (end != std::string_view::npos) ++end;
    } else if (rest.starts_with("<!--")) {
      end = head.find("-->", at);
      if (end != std::string_view::npos) end += 2;
    } else if (rest.starts_with("<!")) {
      // A document type's internal subset, in brackets, holds '>' of its own.
      const std::size_t bracket = head.find('[', at);
      end = head.find('>', at);
      if (bracket < end) end = head.find('>', head.find(']', bracket));
    } else {
      end = head.find('>', at);
      return end == std::string_view::npos ? std::string_view() : head.substr(at, end - at + 1);
    }
    if (end == std::string_view::npos) return {};
    at = end + 1;
  }
}

// The value of the attribute of that exact (prefixed) name in a start tag.
std::optional<std::string_view> attributeValue(std::string_view tag, const std::string& name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool startsName =
        at > 0 && std::string_view(" \t\r\n").find(tag[at - 1]) != std::string_view::npos;
    std::size_t next = tag.find_first_not_of(" \t\r\n", at + name.size());
    if (!startsName || next == std::string_view::npos || tag[next] != '=') continue;
    next = tag.find_first_not_of(" \t\r\n", next + 1);
    if (next == std::string_view::npos || (tag[next] != '"' && tag[next] != '\'')) continue;
    const std::size_t close = tag.find(tag[next], next + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return tag.substr(next + 1, close - next - 1);
  }
  return std::nullopt;
}

}  // namespace

std::string readMimeType(const ZipArchive& archive) {
  if (!archive.has("mimetype")) return {};
  return archive.readSmall("mimetype", kMimeTypeLimit);
}

void readOds(const ZipArchive& archive, WorkbookSink& sink) {
  const std::string& fileName = archive.fileName();
  checkMimeType(archive);
  checkNotEncrypted(archive);
  if (!archive.has("content.xml"))
    failOpen(fileName, "it is not an OpenDocument spreadsheet (it has no content.xml)");
  readContent(fileName, sink, [&](XmlHandler& handler) {
    scanXmlPart(archive, "content.xml", handler, XmlNames::Namespaced);
  });
}

bool isFlatOdsHead(std::string_view head) {
  const std::string_view tag = rootStartTag(head);
  const std::size_t nameEnd = tag.find_first_of(" \t\r\n/>");
  if (nameEnd == std::string_view::npos) return false;
  const std::string_view name = tag.substr(1, nameEnd - 1);
  const std::size_t colon = name.find(':');
  const std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
  if (name.substr(colon == std::string_view::npos ? 0 : colon + 1) != "document") return false;
  const std::string qualified = prefix.empty() ? "" : std::string(prefix) + ":";
  const std::optional<std::string_view> space =
      attributeValue(tag, prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix));
  const std::optional<std::string_view> mimeType = attributeValue(tag, qualified + "mimetype");
  return space == kOfficeNs && mimeType && mimeType->starts_with(kOdsMimeType);
}

void readFlatOds(const std::string& path, const std::string& fileName, WorkbookSink& sink) {
  readContent(fileName, sink, [&](XmlHandler& handler) {
    parseXmlFile(path, fileName, handler, XmlNames::Namespaced);
  });
}

}  // namespace gt::sheet
