#include "spreadsheet/formats/xlsb/XlsbStyles.h"

#include <map>
#include <string>
#include <vector>

#include "spreadsheet/formats/xlsb/XlsbFields.h"
#include "spreadsheet/formats/xlsb/XlsbRecordTypes.h"

namespace gt::sheet {

void readXlsbStyles(XlsbBudget& budget, std::string_view partName, CellStyles& styles) {
  std::map<int, std::string> codes;
  std::vector<int> cellFormats;
  bool inCellFormats = false;
  std::string code;
  readXlsbRecords(budget, partName, [&](const XlsbRecord& record) {
    switch (record.type) {
      case xlsb::kFmt: {
        XlsbFields fields(record, budget.limits().stringCharacters);
        const uint16_t id = fields.u16();
        fields.wideString(code);
        codes[id] = code;
        break;
      }
      case xlsb::kBeginCellXfs:
        inCellFormats = true;
        break;
      case xlsb::kEndCellXfs:
        inCellFormats = false;
        break;
      case xlsb::kXf: {
        // The cell style formats before the cell formats share the record.
        if (!inCellFormats) break;
        if (cellFormats.size() >= budget.limits().cellFormats) {
          budget.tooLarge("its styles part holds too many cell formats");
        }
        XlsbFields fields(record, budget.limits().stringCharacters);
        fields.u16();  // the cell style it is based on
        cellFormats.push_back(fields.u16());
        break;
      }
      default:
        break;
    }
  });
  styles.assign(std::move(codes), std::move(cellFormats));
}

}  // namespace gt::sheet
