#include "spreadsheet/formats/StandardFormats.h"

#include <fstream>
#include <optional>

#include "spreadsheet/formats/biff/BiffReader.h"
#include "spreadsheet/formats/biff/BiffVersion.h"
#include "spreadsheet/formats/biff/CompoundFile.h"
#include "spreadsheet/formats/biff/XlsWriter.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

// Legacy binary workbooks, read by our own BIFF reader: Excel 97-2003 (BIFF8)
// and Excel 5.0/95 (BIFF5) workbooks in an OLE2 compound file, and the bare
// record streams of BIFF2-4 worksheet files. Variants it does not read
// (Excel 4.0 workbooks, chart and macro sheet files) it declines as
// unsupported, for LibreOffice to try.
class BiffFormat : public WorkbookFormat {
 public:
  Recognition recognise(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
  // Excel 97-2003 workbooks and templates, written as BIFF8 in an OLE2
  // compound file.
  bool writes(std::string_view extension) const override;
  void write(const Workbook& book, const std::string& file, std::string_view extension,
             const std::string& failurePrefix) const override;
};

}  // namespace
namespace {

// A BOF record: header and the longest body (BIFF8's 16 bytes).
constexpr std::size_t kBofBytes = 20;

struct WorkbookStream {
  std::string name;
  BiffVersion versionByName;
};

std::optional<BiffBof> bofAtStart(std::string_view bytes, BiffVersion versionByStream) {
  if (bytes.size() < 8) return std::nullopt;
  BiffRecord record;
  record.type = biff::u16At(bytes, 0);
  const std::size_t length = biff::u16At(bytes, 2);
  if (length < 4 || length > 16 || bytes.size() < 4 + length) return std::nullopt;
  record.body = bytes.substr(4, length);
  return readBof(record, versionByStream);
}

std::optional<BiffVersion> versionOfStream(const CompoundFile& file, const std::string& name,
                                           BiffVersion versionByName) {
  const std::optional<BiffBof> bof = bofAtStart(file.readStart(name, kBofBytes), versionByName);
  if (!bof) return std::nullopt;
  return bof->version;
}

// Excel 97 and later name the stream Workbook; Excel 5.0/95 named it Book
// (older writers "BOOK"). A file saved for both holds both, and some writers
// put the cells into Book and leave Workbook a stub of empty sheets: as
// LibreOffice does, Workbook is read when it is of a newer BIFF version
// than Book, else Book.
std::optional<WorkbookStream> findWorkbookStream(const CompoundFile& file) {
  const std::optional<std::string> workbook = file.find("Workbook");
  const std::optional<std::string> book = file.find("Book");
  if (workbook && book) {
    const auto newer = versionOfStream(file, *workbook, BiffVersion::Biff8);
    const auto older = versionOfStream(file, *book, BiffVersion::Biff5);
    if (newer && (!older || static_cast<int>(*newer) > static_cast<int>(*older))) {
      return WorkbookStream{*workbook, BiffVersion::Biff8};
    }
    return WorkbookStream{*book, BiffVersion::Biff5};
  }
  if (workbook) return WorkbookStream{*workbook, BiffVersion::Biff8};
  if (book) return WorkbookStream{*book, BiffVersion::Biff5};
  return std::nullopt;
}

Recognition verdictOn(const BiffBof& bof) {
  switch (bof.substream) {
    case biff::kGlobals:
    case biff::kWorksheet:
      return Recognition::reads();
    case biff::kWorkspace:
      return Recognition::unsupported(
          "it is an Excel 4.0 workbook (several sheets bound in one file), which is read only "
          "through LibreOffice");
    case biff::kChart:
      return Recognition::unsupported(
          "it is a chart file without a worksheet, which is read only through LibreOffice");
    case biff::kMacroSheet:
      return Recognition::unsupported(
          "it is an Excel macro sheet file, which is read only through LibreOffice");
    default:
      return Recognition::unsupported(
          "its first part is neither a workbook nor a worksheet, and it is read only through "
          "LibreOffice");
  }
}

Recognition recogniseCompoundFile(const FileProbe& file) {
  const CompoundFile container(file.path(), file.fileName());
  if (container.find("EncryptionInfo")) {
    failOpen(file.fileName(), "the file is encrypted (password protected)");
  }
  const std::optional<WorkbookStream> stream = findWorkbookStream(container);
  // Without a workbook stream LibreOffice would import the bytes as text,
  // and the damage would pass unseen.
  if (!stream) {
    failOpen(file.fileName(),
             "the file is not a workbook or is damaged (it is an Office file without a "
             "workbook stream)");
  }
  const std::optional<BiffBof> bof =
      bofAtStart(container.readStart(stream->name, kBofBytes), stream->versionByName);
  if (!bof) failDamaged(file.fileName(), "its workbook stream does not begin with a BOF record");
  return verdictOn(*bof);
}

std::string stemOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::string stem =
      dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  return stem.empty() ? "Sheet1" : stem;
}

std::string readPlainFile(const FileProbe& file, std::size_t limit) {
  std::ifstream in(file.path(), std::ios::binary);
  std::string bytes;
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) {
      failOpen(file.fileName(), "the file is damaged or too large (it holds more than " +
                                    std::to_string(limit) + " bytes)");
    }
  }
  if (in.bad()) failOpen(file.fileName(), "the file cannot be read");
  return bytes;
}

}  // namespace

Recognition BiffFormat::recognise(const FileProbe& file) const {
  if (file.container() == Container::Ole2) return recogniseCompoundFile(file);
  // A bare record stream: the older worksheet files.
  if (file.container() == Container::Binary) {
    if (const std::optional<BiffBof> bof = bofAtStart(file.head(), BiffVersion::Biff8)) {
      return verdictOn(*bof);
    }
  }
  return Recognition::foreign();
}

void BiffFormat::read(const FileProbe& file, WorkbookSink& builder) const {
  const BiffLimits limits;
  BiffStreamSource source{file.fileName(), BiffVersion::Biff8, stemOf(file.fileName())};
  std::string bytes;
  if (file.container() == Container::Ole2) {
    const CompoundFile container(file.path(), file.fileName());
    const std::optional<WorkbookStream> stream = findWorkbookStream(container);
    if (!stream) failDamaged(file.fileName(), "its workbook stream is missing");
    source.versionByStream = stream->versionByName;
    bytes = container.read(stream->name, limits.streamBytes);
  } else {
    bytes = readPlainFile(file, limits.streamBytes);
  }
  readBiffStream(bytes, source, builder, limits);
}

bool BiffFormat::writes(std::string_view extension) const {
  return extension == "xls" || extension == "xlt";
}

void BiffFormat::write(const Workbook& book, const std::string& file, std::string_view extension,
                       const std::string& failurePrefix) const {
  writeXls(book, file, extension, failurePrefix);
}

std::unique_ptr<WorkbookFormat> biffFormat() {
  return std::make_unique<BiffFormat>();
}

}  // namespace gt::sheet
