#include "core/Locators.h"

namespace gt::locators {
namespace {

constexpr std::string_view kBuild = "in Glyphtrawl2021/08/31.";

}  // namespace

std::string locatorOf(std::string_view procedure) {
  std::string locator(kBuild);
  locator.append(procedure);
  locator.push_back(' ');
  return locator;
}

std::string passLocatorOf(std::string_view procedureName) {
  return locatorOf(std::string("Siftwork.") + std::string(procedureName));
}

}  // namespace gt::locators
