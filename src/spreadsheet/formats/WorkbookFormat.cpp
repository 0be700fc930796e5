#include "spreadsheet/formats/WorkbookFormat.h"

#include "core/Failure.h"
#include "spreadsheet/io/FileNames.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kEmptyZipMagic = "PK\x05\x06";
constexpr std::string_view kOle2Magic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

Container containerOf(std::string_view head) {
  if (head.empty()) return Container::Empty;
  if (head.starts_with(kZipMagic) || head.starts_with(kEmptyZipMagic)) return Container::Zip;
  if (head.starts_with(kOle2Magic)) return Container::Ole2;
  if (head.find('\0') != std::string_view::npos) return Container::Binary;
  return Container::Text;
}

}  // namespace

FileProbe::FileProbe(std::string path, std::string head)
    : path_(std::move(path)),
      fileName_(fileNameOf(path_)),
      extension_(lowerExtension(fileName_)),
      head_(std::move(head)),
      container_(containerOf(head_)) {}

const ZipArchive& FileProbe::zip() const {
  if (!zip_) zip_ = std::make_unique<ZipArchive>(path_, fileName_);
  return *zip_;
}

void WorkbookFormat::read(const FileProbe& file, WorkbookSink&) const {
  throw Failure("Cannot open '" + file.fileName() + "': the format is not read here");
}

void WorkbookFormat::write(const Workbook&, const std::string&, std::string_view extension,
                           const std::string& failurePrefix) const {
  throw Failure(failurePrefix + "workbooks cannot be saved in the format of the extension '." +
                std::string(extension) + "'");
}

}  // namespace gt::sheet
