#include "spreadsheet/io/UnfinishedOutputs.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace gt::sheet {
namespace {

struct Registry {
  std::mutex mutex;
  std::multiset<std::string> paths;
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

void UnfinishedOutput::release() {
  if (path_.empty()) return;
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  const auto found = r.paths.find(path_);
  if (found != r.paths.end()) r.paths.erase(found);
  path_.clear();
}

void removeUnfinishedOutputs() noexcept {
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  for (const std::string& path : r.paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace gt::sheet
