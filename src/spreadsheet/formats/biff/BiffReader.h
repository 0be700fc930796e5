#pragma once

// Reads the record stream of a legacy workbook into the sink: a BIFF5 or
// BIFF8 workbook (its globals, then each sheet where the globals say it
// begins) or a file of one worksheet (BIFF2-4, or a later one without
// globals).

#include <string>
#include <string_view>

#include "spreadsheet/formats/biff/BiffLimits.h"
#include "spreadsheet/formats/biff/BiffVersion.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

struct BiffStreamSource {
  std::string fileName;  // named in failures
  // What a BOF with an unusual version field stands for (see readBof).
  BiffVersion versionByStream = BiffVersion::Biff8;
  // The tab name of a one-worksheet file, which names no sheet itself.
  std::string singleSheetName;
};

void readBiffStream(std::string_view stream, const BiffStreamSource& source, WorkbookSink& sink,
                    const BiffLimits& limits = {});

}  // namespace gt::sheet
