#pragma once

// A workbook read on a thread of its own, a few thousand cells ahead of the
// thread that takes them: parsing a large file and working on its cells
// then share two cores. What the reader hands over arrives at the target
// sink on the calling thread, in the order it was read, so nothing past the
// sink sees another thread.

#include <functional>

#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

// Runs read on a second thread, feeding target here. Throws what read threw
// (once every cell read before it has reached target) or what target threw
// (the reading then stops).
void readAhead(const std::function<void(WorkbookSink&)>& read, WorkbookSink& target);

}  // namespace gt::sheet
