#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gt {

// path made absolute and free of links, "." and ".." as far as it exists.
std::string canonicalPath(const std::string& path);

// The files listed for a job, to tell whether an output path names one of
// them: the same file on disk (also through a link), or the same path once
// made absolute and free of links, "." and "..". Built once per job, so each
// look-up costs a few system calls whatever the length of the list.
class ListedInputs {
 public:
  explicit ListedInputs(const std::vector<std::string>& files);

  // The listed file that path names, or null.
  const std::string* find(const std::string& path) const;
  // Whether the file at this 0-based list position was listed before, under
  // this or another path, so that a job reads it once.
  bool listedEarlier(std::size_t position) const;

 private:
  std::vector<std::string> files_;
  std::map<std::pair<unsigned long long, unsigned long long>, std::size_t> byDeviceAndInode_;
  std::unordered_map<std::string, std::size_t> byCanonicalPath_;
};

}  // namespace gt
