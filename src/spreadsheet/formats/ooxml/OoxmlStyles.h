#pragma once

// The number format of each cell style (cellXfs) of an OOXML workbook, or of
// a binary workbook's styles part, which names them by the same ids.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/io/ZipArchive.h"
#include "spreadsheet/model/WorkbookSink.h"

namespace gt::sheet {

class CellStyles {
 public:
  void read(const ZipArchive& archive, std::string_view partName);
  // The styles as another reader found them: the workbook's own format codes
  // by id, and the number format id of each cell style in order.
  void assign(std::map<int, std::string> customCodes, std::vector<int> styleFormats);
  // The sink's format id for a style index (the s attribute of a cell);
  // General for an unknown index.
  int formatId(std::size_t styleIndex, WorkbookSink& sink);

 private:
  std::map<int, std::string> customCodes_;
  std::vector<int> styleFormats_;  // numFmtId per cellXfs entry
  std::vector<int> sinkIds_;       // resolved lazily; -1 until then
};

}  // namespace gt::sheet
