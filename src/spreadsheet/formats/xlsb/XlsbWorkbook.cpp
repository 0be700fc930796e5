#include "spreadsheet/formats/xlsb/XlsbWorkbook.h"

#include "spreadsheet/formats/xlsb/XlsbFields.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {

XlsbWorkbookContent readXlsbWorkbook(XlsbBudget& budget, std::string_view partName) {
  XlsbWorkbookContent content;
  bool first = true;
  readXlsbRecords(budget, partName, [&](const XlsbRecord& record) {
    if (first) {
      first = false;
      if (record.type != xlsb::kBeginBook) {
        failOpen(budget.fileName(), "the file is not a workbook (its part '" +
                                        std::string(partName) + "' does not begin a workbook)");
      }
      return;
    }
    if (record.type == xlsb::kWbProp) {
      XlsbFields fields(record, budget.limits().stringCharacters);
      content.date1904 = (fields.u32() & 0x1) != 0;
    } else if (record.type == xlsb::kBundleSh) {
      if (content.sheets.size() >= budget.limits().sheets) {
        budget.tooLarge("it holds too many sheets");
      }
      XlsbFields fields(record, budget.limits().stringCharacters);
      XlsbSheetEntry entry;
      fields.u32();  // visible or hidden: hidden sheets are read too
      fields.u32();  // the tab's id
      fields.nullableWideString(entry.relationshipId);
      fields.wideString(entry.name);
      content.sheets.push_back(std::move(entry));
    }
  });
  if (first) {
    failOpen(budget.fileName(),
             "the file is not a workbook (its part '" + std::string(partName) + "' is empty)");
  }
  return content;
}

}  // namespace gt::sheet
