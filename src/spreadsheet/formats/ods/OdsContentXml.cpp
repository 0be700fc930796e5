#include "spreadsheet/formats/ods/OdsContentXml.h"

#include <charconv>

#include "spreadsheet/formats/ods/OdsXmlText.h"
#include "spreadsheet/io/XmlText.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\""
    " office:version=\"1.2\"";
constexpr std::string_view kStylesAndBody =
    "><office:automatic-styles>"
    "<number:text-style style:name=\"N100\"><number:text-content/></number:text-style>"
    "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N100\"/>"
    "</office:automatic-styles>"
    "<office:body><office:spreadsheet>";
constexpr std::string_view kBodyEnd = "</office:spreadsheet></office:body>";
constexpr std::string_view kTextStyle = " table:style-name=\"ce1\"";

void appendCount(std::string& out, std::string_view attribute, int64_t count) {
  if (count <= 1) return;
  out += ' ';
  out += attribute;
  out += "=\"";
  out += std::to_string(count);
  out += '"';
}

// Empty cells that only take up columns.
void appendEmptyCells(std::string& out, int64_t count) {
  if (count <= 0) return;
  out += "<table:table-cell";
  appendCount(out, "table:number-columns-repeated", count);
  out += "/>";
}

// The shortest decimal that reads back as the same double.
void appendNumber(std::string& out, double value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, error == std::errc() ? end : digits);
}

}  // namespace

void appendOdsDocumentStart(std::string& out, std::string_view flatMediaType) {
  out += kDeclaration;
  out += flatMediaType.empty() ? "<office:document-content" : "<office:document";
  out += kNamespaces;
  // A flat document names its kind on its root, where a package has its
  // mimetype part.
  if (!flatMediaType.empty()) {
    out += " office:mimetype=\"";
    out += flatMediaType;
    out += '"';
  }
  out += kStylesAndBody;
}

void appendOdsDocumentEnd(std::string& out, std::string_view flatMediaType) {
  out += kBodyEnd;
  out += flatMediaType.empty() ? "</office:document-content>" : "</office:document>";
}

void appendOdsTableStart(std::string& out, std::string_view name, int32_t columns) {
  out += "<table:table table:name=\"";
  appendXmlAttribute(out, name);
  out += "\"><table:table-column";
  appendCount(out, "table:number-columns-repeated", columns);
  out += "/>";
}

void appendOdsTableEnd(std::string& out, bool hasRows) {
  // A table holds at least one row.
  if (!hasRows) out += "<table:table-row><table:table-cell/></table:table-row>";
  out += "</table:table>";
}

OdsRowXml::OdsRowXml(const FormatTable& formats, bool date1904)
    : formats_(formats), date1904_(date1904) {}

void OdsRowXml::append(std::string& out, const CellStore::Row& row, const StringArena& strings) {
  // Rows without cells before this one, as one repeated empty row.
  if (row.number > nextRowNumber_) {
    out += "<table:table-row";
    appendCount(out, "table:number-rows-repeated", row.number - nextRowNumber_);
    out += "><table:table-cell/></table:table-row>";
  }
  nextRowNumber_ = row.number + 1;
  out += "<table:table-row>";
  int32_t nextColumn = 0;
  for (const CellRecord& cell : row.cells) {
    appendEmptyCells(out, cell.column - nextColumn);
    appendCell(out, cell, strings);
    nextColumn = cell.column + 1;
  }
  out += "</table:table-row>";
}

void OdsRowXml::appendCell(std::string& out, const CellRecord& cell, const StringArena& strings) {
  out += "<table:table-cell";
  if (formats_.isText(cell.formatId)) out += kTextStyle;
  switch (cell.kind) {
    case CellKind::Empty:
      out += "/>";
      return;
    case CellKind::Number:
      out += " office:value-type=\"float\" office:value=\"";
      appendNumber(out, cellNumber(cell, strings));
      out += "\">";
      break;
    case CellKind::Boolean:
      out += " office:value-type=\"boolean\" office:boolean-value=\"";
      out += cellNumber(cell, strings) != 0 ? "true" : "false";
      out += "\">";
      break;
    case CellKind::Text: {
      const std::string_view text = strings.get(cell.text);
      out += " office:value-type=\"string\"";
      // LibreOffice drops the text:tab elements of a cell's paragraphs on
      // reading; it takes the text from office:string-value when given.
      if (text.find('\t') != std::string_view::npos) {
        out += " office:string-value=\"";
        appendXmlAttribute(out, text);
        out += '"';
      }
      out += '>';
      appendParagraphs(out, text);
      out += "</table:table-cell>";
      return;
    }
    case CellKind::Error:
      out += " office:value-type=\"string\" calcext:value-type=\"error\">";
      break;
  }
  displayedText(cell, strings, formats_, date1904_, shown_);
  appendParagraphs(out, shown_);
  out += "</table:table-cell>";
}

OdsContentXml::OdsContentXml(const Workbook& book, std::string_view flatMediaType)
    : book_(book),
      flatMediaType_(flatMediaType),
      rows_(EngineInternals::formats(book), book.date1904()) {
  // Chart sheets carry no cells here and are left out; a document keeps at
  // least one table.
  for (const auto& sheet : EngineInternals::sheets(book)) {
    if (sheet->isWorksheet()) tables_.push_back({&sheet->name(), &EngineInternals::cells(*sheet)});
  }
  if (tables_.empty()) tables_.push_back({&sheet1_, &noCells_});
}

bool OdsContentXml::next(std::string& out) {
  const std::size_t start = out.size();
  while (part_ != Part::Done && out.size() - start < kPieceSize) {
    switch (part_) {
      case Part::Head:
        appendOdsDocumentStart(out, flatMediaType_);
        part_ = Part::TableStart;
        break;
      case Part::TableStart: {
        const Table& table = tables_[table_];
        appendOdsTableStart(out, *table.name,
                            table.cells->rows().empty() ? 1 : table.cells->lastColumn());
        rows_.startTable();
        part_ = Part::Rows;
        break;
      }
      case Part::Rows: {
        const CellStore& cells = *tables_[table_].cells;
        if (row_ < cells.rows().size()) {
          rows_.append(out, cells.rows()[row_++], cells.strings());
        } else {
          part_ = Part::TableEnd;
        }
        break;
      }
      case Part::TableEnd:
        appendOdsTableEnd(out, !tables_[table_].cells->rows().empty());
        advanceAfterTable();
        break;
      case Part::Tail:
        appendOdsDocumentEnd(out, flatMediaType_);
        part_ = Part::Done;
        break;
      case Part::Done:
        break;
    }
  }
  return out.size() > start;
}

void OdsContentXml::advanceAfterTable() {
  ++table_;
  row_ = 0;
  part_ = table_ < tables_.size() ? Part::TableStart : Part::Tail;
}

}  // namespace gt::sheet
