#include "spreadsheet/model/FormatTable.h"

#include <algorithm>
#include <cctype>

#include "core/Failure.h"

namespace gt::sheet {
namespace {

bool isGeneral(std::string_view code) {
  constexpr std::string_view kGeneral = "general";
  return code.size() == kGeneral.size() &&
         std::equal(code.begin(), code.end(), kGeneral.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

FormatTable::FormatTable() {
  define("General");
}

uint16_t FormatTable::define(std::string_view code) {
  // Files write General in several spellings; they are one format.
  if (code.empty() || isGeneral(code)) code = "General";
  std::string key(code);
  if (auto found = ids_.find(key); found != ids_.end()) return found->second;
  if (codes_.size() >= UINT16_MAX) throw Failure("The workbook uses too many number formats");
  const auto id = static_cast<uint16_t>(codes_.size());
  codes_.push_back(key);
  parsed_.push_back(nullptr);
  ids_.emplace(std::move(key), id);
  if (code == "@") textId_ = id;
  return id;
}

const NumberFormat& FormatTable::format(uint16_t id) const {
  if (parsed_[id] == nullptr) parsed_[id] = &numberFormatFor(codes_[id]);
  return *parsed_[id];
}

}  // namespace gt::sheet
