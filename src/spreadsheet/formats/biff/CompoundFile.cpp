#include "spreadsheet/formats/biff/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

// Stream reads go in pieces so that a lying stream size costs nothing
// before the bytes are really there.
constexpr std::size_t kPieceSize = 1 << 20;

void startLibgsf() {
  static std::once_flag started;
  std::call_once(started, [] {
    gsf_init();
    // libgsf complains on stderr about damaged containers; the engine names
    // the damage in its own report instead.
    g_log_set_handler(
        "libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

std::string reasonOf(GError* error) {
  std::string reason = error != nullptr && error->message != nullptr ? error->message : "";
  if (error != nullptr) g_error_free(error);
  return reason.empty() ? "its compound-file structure cannot be read" : reason;
}

struct InputCloser {
  void operator()(GsfInput* input) const {
    if (input != nullptr) g_object_unref(input);
  }
};
using OwnedInput = std::unique_ptr<GsfInput, InputCloser>;

}  // namespace

struct CompoundFile::Handle {
  OwnedInput file;
  GsfInfile* root = nullptr;
  ~Handle() {
    if (root != nullptr) g_object_unref(root);
  }
};

CompoundFile::CompoundFile(const std::string& path, std::string fileName)
    : fileName_(std::move(fileName)) {
  startLibgsf();
  auto handle = std::make_unique<Handle>();
  GError* error = nullptr;
  handle->file.reset(gsf_input_stdio_new(path.c_str(), &error));
  if (!handle->file) failOpen(fileName_, "the file cannot be read (" + reasonOf(error) + ")");
  error = nullptr;
  handle->root = gsf_infile_msole_new(handle->file.get(), &error);
  if (handle->root == nullptr) {
    failDamaged(fileName_, "its compound-file container cannot be read: " + reasonOf(error));
  }
  handle_ = handle.release();
}

CompoundFile::~CompoundFile() {
  delete handle_;
}

std::optional<std::string> CompoundFile::find(std::string_view name) const {
  const int count = gsf_infile_num_children(handle_->root);
  const std::string wanted(name);
  for (int i = 0; i < count; ++i) {
    const char* stored = gsf_infile_name_by_index(handle_->root, i);
    if (stored != nullptr && strcasecmp(stored, wanted.c_str()) == 0) return std::string(stored);
  }
  return std::nullopt;
}

namespace {

OwnedInput openStream(GsfInfile* root, const std::string& storedName, const std::string& fileName) {
  OwnedInput stream(gsf_infile_child_by_name(root, storedName.c_str()));
  if (!stream) failDamaged(fileName, "the stream '" + storedName + "' cannot be opened");
  return stream;
}

void readPiece(GsfInput* stream, std::size_t size, std::string& into, const std::string& name,
               const std::string& fileName) {
  const std::size_t at = into.size();
  into.resize(at + size);
  if (gsf_input_read(stream, size, reinterpret_cast<guint8*>(into.data() + at)) == nullptr) {
    failDamaged(fileName, "the stream '" + name + "' cannot be read to its end");
  }
}

}  // namespace

std::string CompoundFile::readStart(const std::string& storedName, std::size_t count) const {
  const OwnedInput stream = openStream(handle_->root, storedName, fileName_);
  const auto size = static_cast<std::size_t>(std::max<gsf_off_t>(gsf_input_size(stream.get()), 0));
  std::string bytes;
  readPiece(stream.get(), std::min(size, count), bytes, storedName, fileName_);
  return bytes;
}

std::string CompoundFile::read(const std::string& storedName, std::size_t limit) const {
  const OwnedInput stream = openStream(handle_->root, storedName, fileName_);
  const gsf_off_t size = gsf_input_size(stream.get());
  if (size < 0 || static_cast<std::size_t>(size) > limit) {
    failOpen(fileName_, "the file is damaged or too large (its stream '" + storedName +
                            "' holds more than " + std::to_string(limit) + " bytes)");
  }
  std::string bytes;
  for (auto left = static_cast<std::size_t>(size); left > 0;) {
    const std::size_t piece = std::min(left, kPieceSize);
    readPiece(stream.get(), piece, bytes, storedName, fileName_);
    left -= piece;
  }
  return bytes;
}

}  // namespace gt::sheet
