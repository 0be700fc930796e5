#pragma once

// Legacy binary workbooks, read by our own BIFF reader: Excel 97-2003 (BIFF8)
// and Excel 5.0/95 (BIFF5) workbooks in an OLE2 compound file, and the bare
// record streams of BIFF2-4 worksheet files. Variants it does not read
// (Excel 4.0 workbooks, chart and macro sheet files) it declines as
// unsupported, for LibreOffice to try.

#include "spreadsheet/formats/WorkbookFormat.h"

namespace gt::sheet {

class BiffFormat : public WorkbookFormat {
 public:
  Recognition recognise(const FileProbe& file) const override;
  void read(const FileProbe& file, WorkbookSink& builder) const override;
};

}  // namespace gt::sheet
