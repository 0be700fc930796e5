#include "app/Layout.h"

#include <cmath>

namespace gt::app {

int twipsToPixels(int twips, double logicalDpi) {
  return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

}  // namespace gt::app
