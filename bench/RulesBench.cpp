// Throughput of the eleven rules on cell texts as the worksheet pass meets
// them: UTF-8 in, UTF-16 through the rule, UTF-8 out, with buffers reused
// from cell to cell. Prints nanoseconds per cell and heap allocations per
// cell for each rule.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/text/Utf8.h"
#include "extract/ExtractionRule.h"
#include "extract/RuleTable.h"

namespace {

unsigned long long allocationCount = 0;

std::vector<std::string> makeCellTexts(std::size_t count) {
  const char* pieces[] = {"Ref: ",   "12-B",       "$7.25",        " blue",
                          " red",    "A\xC3\xB1o", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                          "-",       "x",          "2021/08/31",   "\t",
                          "Quorvane"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> pieceCount(1, 8);
  std::vector<std::string> cells(count);
  for (std::string& cell : cells) {
    for (int i = pieceCount(random); i > 0; --i) {
      cell += pieces[pick(random)];
    }
  }
  return cells;
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

int main() {
  constexpr std::size_t kCells = 1'000'000;
  const std::vector<std::string> cells = makeCellTexts(kCells);
  std::size_t bytes = 0;
  for (const std::string& cell : cells) {
    bytes += cell.size();
  }
  std::printf("%zu cells, %.1f MB of UTF-8 text\n", kCells, static_cast<double>(bytes) / 1e6);

  std::u16string cellText;
  std::u16string result;
  std::string resultUtf8;
  for (int index = 0; index < gt::kRuleCount; ++index) {
    const gt::Rule which = *gt::ruleAt(index);
    const gt::ExtractionRule rule(which, u"-", 3, gt::OutputMode::SeparateFiles);
    std::size_t results = 0;
    const unsigned long long allocationsBefore = allocationCount;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& cell : cells) {
      gt::text::utf8ToUtf16(cell, cellText);
      if (rule.apply(cellText, result) == gt::RuleOutcome::Result) {
        gt::text::utf16ToUtf8(result, resultUtf8);
        results += resultUtf8.size();
      }
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%-17s %6.1f ns/cell  %5.3f allocations/cell  (%zu result bytes)\n",
                std::string(gt::ruleInfo(which).shortName).c_str(), elapsed.count() / kCells,
                static_cast<double>(allocationCount - allocationsBefore) / kCells, results);
  }
  return 0;
}
