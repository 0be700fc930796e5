#include "spreadsheet/formats/xlsb/XlsbSharedStrings.h"

#include <string>

#include "spreadsheet/formats/xlsb/XlsbFields.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"

namespace gt::sheet {

void XlsbSharedStrings::read(XlsbBudget& budget, std::string_view partName) {
  std::string text;
  int64_t bytes = 0;
  readXlsbRecords(budget, partName, [&](const XlsbRecord& record) {
    if (record.type != xlsb::kSstItem) return;
    if (static_cast<int64_t>(items_.size()) >= budget.limits().sharedStrings) {
      budget.tooLarge("its shared string table holds too many texts");
    }
    XlsbFields fields(record, budget.limits().stringCharacters);
    fields.richString(text);
    bytes += static_cast<int64_t>(text.size());
    if (bytes > budget.limits().sharedStringBytes) {
      budget.tooLarge("its shared string table holds too much text");
    }
    items_.push_back(strings_.add(text));
  });
}

}  // namespace gt::sheet
