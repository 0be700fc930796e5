#include "spreadsheet/formats/ods/OdsWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/formats/ods/OdsContentXml.h"
#include "spreadsheet/io/Deflate.h"
#include "spreadsheet/io/UnfinishedOutputs.h"
#include "spreadsheet/io/ZipWriter.h"
#include "spreadsheet/model/CellStore.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kTemplateType =
    "application/vnd.oasis.opendocument.spreadsheet-template";

std::string manifestXml(std::string_view mediaType) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<manifest:manifest "
             "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
             "manifest:version=\"1.2\">"
             "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
             "manifest:media-type=\"") +
         std::string(mediaType) +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The package's first entries: readers find the kind of document in the
// first, which must be neither packed nor given extra fields.
void beginPackage(ZipWriter& zip, std::string_view extension) {
  const std::string_view mediaType = extension == "ots" ? kTemplateType : kSpreadsheetType;
  zip.storeEntry("mimetype", mediaType);
  zip.packEntry("META-INF/manifest.xml", manifestXml(mediaType));
}

class OdsResultStream : public ResultStream {
 public:
  OdsResultStream(const std::string& path, std::string_view extension,
                  const std::string& failurePrefix)
      : zip_(path, failurePrefix) {
    beginPackage(zip_, extension);
  }

  // A write that fails is kept for finish to throw, as the other streamed
  // writers do: the rows go on being let go meanwhile.
  void sheetBegins(Sheet& sheet) override {
    CellStore& cells = EngineInternals::cells(sheet);
    attempt([&] {
      if (!rows_) {
        const Workbook& book = EngineInternals::book(sheet);
        rows_.emplace(EngineInternals::formats(book), book.date1904());
      }
      if (inSheet_) throw std::logic_error("a sheet began inside another");
      inSheet_ = true;
      tables_.push_back(Table{&sheet, {}, 0, false});
      rows_->startTable();
      deflater_.reset();
      pending_.clear();
    });
    cells.streamRows([this, &cells](const CellStore::Row& row) {
      attempt([&] {
        if (row.cells.empty()) return;
        Table& table = tables_.back();
        rows_->append(pending_, row, cells.strings());
        table.hasRows = true;
        table.columns = std::max<int32_t>(table.columns, row.cells.back().column + 1);
        if (pending_.size() >= kPieceSize) packPending(table);
      });
    });
  }

  void sheetEnds(Sheet& sheet) override {
    CellStore& cells = EngineInternals::cells(sheet);
    cells.flushRows();
    cells.streamRows(nullptr);
    attempt([&] {
      inSheet_ = false;
      Table& table = tables_.back();
      packPending(table);
      deflater_.endSegment([&](const unsigned char* packed, std::size_t size) {
        table.rows.bytes.append(reinterpret_cast<const char*>(packed), size);
      });
    });
  }

  std::unique_ptr<PreparedFile> finish(const Workbook& book) override {
    if (failure_) std::rethrow_exception(failure_);
    if (inSheet_) throw std::logic_error("a workbook was finished inside a sheet");
    std::vector<ZipWriter::PackedPiece> pieces;
    std::string xml;
    appendOdsDocumentStart(xml);
    // Tables in the tabs' order; chart sheets carry no cells and are left
    // out, and a document keeps at least one table.
    bool anyTable = false;
    for (const auto& sheet : EngineInternals::sheets(book)) {
      if (!sheet->isWorksheet()) continue;
      anyTable = true;
      Table* streamed = nullptr;
      for (Table& table : tables_) {
        if (table.sheet == sheet.get()) streamed = &table;
      }
      if (streamed != nullptr) {
        appendOdsTableStart(xml, sheet->name(), streamed->hasRows ? streamed->columns : 1);
        pieces.push_back(packed(xml, false));
        xml.clear();
        pieces.push_back(std::move(streamed->rows));
        appendOdsTableEnd(xml, streamed->hasRows);
      } else {
        appendWholeTable(xml, book, *sheet);
      }
    }
    if (!anyTable) {
      appendOdsTableStart(xml, "Sheet1", 1);
      appendOdsTableEnd(xml, false);
    }
    appendOdsDocumentEnd(xml);
    pieces.push_back(packed(xml, true));
    zip_.packedEntry("content.xml", std::move(pieces));
    zip_.finish();
    return nullptr;
  }

 private:
  static constexpr std::size_t kPieceSize = std::size_t{1} << 16;

  struct Table {
    const Sheet* sheet;
    ZipWriter::PackedPiece rows;  // ends on a byte boundary
    int32_t columns;
    bool hasRows;
  };

  template <class Write>
  void attempt(Write&& write) {
    if (failure_) return;
    try {
      write();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  void packPending(Table& table) {
    table.rows.crc = crc32Of(table.rows.crc, pending_.data(), pending_.size());
    table.rows.size += pending_.size();
    deflater_.pack(pending_, false, [&](const unsigned char* packed, std::size_t size) {
      table.rows.bytes.append(reinterpret_cast<const char*>(packed), size);
    });
    pending_.clear();
  }

  // xml packed as a stream of its own: ending on a byte boundary, or the
  // last piece of the entry.
  ZipWriter::PackedPiece packed(std::string_view xml, bool last) {
    ZipWriter::PackedPiece piece;
    piece.crc = crc32Of(0, xml.data(), xml.size());
    piece.size = xml.size();
    auto append = [&](const unsigned char* bytes, std::size_t size) {
      piece.bytes.append(reinterpret_cast<const char*>(bytes), size);
    };
    deflater_.reset();
    deflater_.pack(xml, last, append);
    if (!last) deflater_.endSegment(append);
    return piece;
  }

  // A sheet whose rows were not streamed: all its cells are in it still.
  void appendWholeTable(std::string& xml, const Workbook& book, const Sheet& sheet) {
    const CellStore& cells = EngineInternals::cells(sheet);
    if (!rows_) rows_.emplace(EngineInternals::formats(book), book.date1904());
    appendOdsTableStart(xml, sheet.name(), cells.rows().empty() ? 1 : cells.lastColumn());
    rows_->startTable();
    for (const CellStore::Row& row : cells.rows()) rows_->append(xml, row, cells.strings());
    appendOdsTableEnd(xml, !cells.rows().empty());
  }

  ZipWriter zip_;
  RawDeflater deflater_;
  std::optional<OdsRowXml> rows_;
  std::vector<Table> tables_;
  std::string pending_;
  bool inSheet_ = false;
  std::exception_ptr failure_;
};

}  // namespace

std::unique_ptr<ResultStream> streamOds(const std::string& path, std::string_view extension,
                                        const std::string& failurePrefix) {
  return std::make_unique<OdsResultStream>(path, extension, failurePrefix);
}

void writeOds(const Workbook& book, const std::string& path, std::string_view extension,
              const std::string& failurePrefix) {
  ZipWriter zip(path, failurePrefix);
  beginPackage(zip, extension);
  zip.beginEntry("content.xml");
  OdsContentXml content(book);
  std::string piece;
  while (content.next(piece)) {
    zip.write(piece);
    piece.clear();
  }
  zip.endEntry();
  zip.finish();
}

void writeFlatOds(const Workbook& book, const std::string& path, const std::string& failurePrefix) {
  std::unique_ptr<std::FILE, FileCloser> file(openForWriting(path));
  auto fail = [&] {
    throw Failure(failurePrefix + "writing failed (" + std::strerror(errno) + ")");
  };
  if (!file) fail();
  OdsContentXml document(book, kSpreadsheetType);
  std::string piece;
  while (document.next(piece)) {
    if (std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) fail();
    piece.clear();
  }
  if (std::fclose(file.release()) != 0) fail();
}

}  // namespace gt::sheet
