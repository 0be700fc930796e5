#include "FuzzInput.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/Failure.h"
#include "core/TempDir.h"
#include "spreadsheet/Spreadsheet.h"
#include "spreadsheet/model/EngineInternals.h"

namespace gt::fuzz {
namespace {

constexpr std::string_view kPartMarker = "@@ ";

struct Part {
  std::string name;
  std::string_view bytes;
};

// Splits "@@ name\n<bytes>\n@@ name\n<bytes>" into parts. Bytes before the
// first marker are ignored.
std::vector<Part> splitParts(std::string_view input) {
  std::vector<Part> parts;
  std::size_t start = input.starts_with(kPartMarker) ? 0 : input.find("\n@@ ");
  if (start != std::string_view::npos && start != 0) ++start;
  while (start != std::string_view::npos && start < input.size()) {
    const std::size_t nameStart = start + kPartMarker.size();
    const std::size_t nameEnd = input.find('\n', nameStart);
    if (nameEnd == std::string_view::npos) break;
    const std::size_t next = input.find("\n@@ ", nameEnd);
    const std::size_t bytesEnd = next == std::string_view::npos ? input.size() : next;
    parts.push_back({std::string(input.substr(nameStart, nameEnd - nameStart)),
                     input.substr(nameEnd + 1, bytesEnd - nameEnd - 1)});
    start = next == std::string_view::npos ? next : next + 1;
  }
  return parts;
}

std::string zipParts(const std::vector<Part>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = buffer != nullptr ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) {
    if (buffer != nullptr) zip_source_free(buffer);
    return {};
  }
  zip_source_keep(buffer);
  int added = 0;
  for (const Part& part : parts) {
    zip_source_t* content = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    if (content == nullptr) continue;
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), content, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(content);
      continue;
    }
    // Stored, not deflated: packing stays cheap per run.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    ++added;
  }
  std::string packed;
  // libzip writes nothing at all for an archive without entries.
  if (added == 0 || zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    return packed;
  }
  if (zip_source_open(buffer) == 0) {
    char piece[16384];
    zip_int64_t got = 0;
    while ((got = zip_source_read(buffer, piece, sizeof piece)) > 0) {
      packed.append(piece, static_cast<std::size_t>(got));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return packed;
}

std::string compoundFileWith(std::string_view workbookStream) {
  static const bool started = (gsf_init(), true);
  (void)started;
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* root = gsf_outfile_msole_new(memory);
  GsfOutput* stream = gsf_outfile_new_child(root, "Workbook", FALSE);
  gsf_output_write(stream, workbookStream.size(),
                   reinterpret_cast<const guint8*>(workbookStream.data()));
  gsf_output_close(stream);
  g_object_unref(stream);
  gsf_output_close(GSF_OUTPUT(root));
  g_object_unref(root);
  const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
  std::string file(reinterpret_cast<const char*>(bytes),
                   static_cast<std::size_t>(gsf_output_size(memory)));
  g_object_unref(memory);
  return file;
}

const TempDir& scratchFolder() {
  static const TempDir folder("glyphtrawl-fuzz");
  return folder;
}

}  // namespace

void disableLibreOffice() {
  setenv("GLYPHTRAWL_SOFFICE", "/nonexistent/soffice", 1);
}

const std::string& writeInputFile(std::string_view bytes, std::string_view extension) {
  static std::string path;
  path = scratchFolder().file("input." + std::string(extension));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void openAndReadEveryCell(const std::string& path) {
  try {
    sheet::Application application;
    sheet::Workbook& book = application.open(path);
    std::string text;
    std::vector<int32_t> columns;
    for (sheet::Sheet* sheet : book.worksheets()) {
      sheet->lastColumn();
      // Only the rows that hold cells: walking a million empty rows of a
      // sheet with one far cell would spend each run on nothing.
      for (const auto& row : sheet::EngineInternals::cells(*sheet).rows()) {
        sheet->usedColumns(row.number, columns);
        for (int32_t column : columns) sheet->text(row.number, column, text);
      }
    }
  } catch (const Failure&) {
    // A file that is refused with a description is the sound outcome.
  }
}

std::string packageFromInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.starts_with("PK") || input.starts_with("<")) return std::string(input);
  return zipParts(splitParts(input));
}

std::string legacyFileFromInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool oldWorksheet = input.size() >= 2 && input[0] == '\x09' &&
                            (input[1] == '\x00' || input[1] == '\x02' || input[1] == '\x04');
  if (input.starts_with("\xD0\xCF\x11\xE0") || oldWorksheet) return std::string(input);
  return compoundFileWith(input);
}

std::string fileFromInput(const uint8_t* data, std::size_t size, std::string_view extension) {
  return extension == "xls" ? legacyFileFromInput(data, size) : packageFromInput(data, size);
}

}  // namespace gt::fuzz
