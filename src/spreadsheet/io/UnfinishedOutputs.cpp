#include "spreadsheet/io/UnfinishedOutputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

#include "core/Failure.h"

namespace gt::sheet {
namespace {

struct Registry {
  std::mutex mutex;
  std::multiset<std::string> paths;
  bool closing = false;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

UnfinishedOutput::UnfinishedOutput(std::string path) {
  track(std::move(path));
}

UnfinishedOutput::~UnfinishedOutput() {
  release();
}

void UnfinishedOutput::track(std::string path) {
  release();
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  path_ = std::move(path);
  r.paths.insert(path_);
}

void UnfinishedOutput::create(const std::function<std::string()>& make) {
  release();
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  if (r.closing) throw Failure("the program is closing");
  path_ = make();
  r.paths.insert(path_);
}

void UnfinishedOutput::release() {
  if (path_.empty()) return;
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  const auto found = r.paths.find(path_);
  if (found != r.paths.end()) r.paths.erase(found);
  path_.clear();
}

std::FILE* openForWriting(const std::string& path) {
  Registry& r = registry();
  // Under the lock the clean-up comes wholly before the open or wholly after:
  // before, the file is gone and is not made again; after, it removes the
  // file this opened.
  const std::lock_guard lock(r.mutex);
  if (r.closing) {
    errno = ECANCELED;
    return nullptr;
  }
  const bool tracked = r.paths.contains(path);
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (tracked ? 0 : O_CREAT);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

void removeUnfinishedOutputs() noexcept {
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  r.closing = true;
  for (const std::string& path : r.paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace gt::sheet
