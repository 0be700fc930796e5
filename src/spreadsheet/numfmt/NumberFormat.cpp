#include "spreadsheet/numfmt/NumberFormat.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "spreadsheet/numfmt/FormatCode.h"

namespace gt::sheet {

namespace {

struct CodeHash {
  using is_transparent = void;
  size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
};

// Parsed codes live as long as the process: a workbook uses few distinct
// codes and callers keep references to them.
class FormatCache {
 public:
  const NumberFormat& get(std::string_view code) {
    {
      std::shared_lock lock(mutex_);
      auto found = formats_.find(code);
      if (found != formats_.end()) return *found->second;
    }
    auto parsed = parseFormatCode(code);
    std::unique_lock lock(mutex_);
    auto [position, inserted] = formats_.try_emplace(std::string(code), std::move(parsed));
    return *position->second;
  }

 private:
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<NumberFormat>, CodeHash, std::equal_to<>>
      formats_;
};

FormatCache& cache() {
  static FormatCache instance;
  return instance;
}

}  // namespace

const NumberFormat& numberFormatFor(std::string_view code) {
  return cache().get(code);
}

std::string formatNumber(double value, std::string_view code, bool date1904) {
  std::string out;
  numberFormatFor(code).formatNumber(value, date1904, out);
  return out;
}

}  // namespace gt::sheet
