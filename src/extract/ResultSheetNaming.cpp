#include "extract/ResultSheetNaming.h"

#include <algorithm>
#include <exception>
#include <string>

#include "spreadsheet/model/SheetNames.h"

namespace gt {
namespace {

bool isCreatedBlankSheet(const ResultWorkbook& result, const sheet::Sheet* candidate) {
  const auto& blanks = result.createdBlankSheets;
  return std::find(blanks.begin(), blanks.end(), candidate) != blanks.end();
}

// The created blank sheet, still in the workbook, that holds name.
sheet::Sheet* blankSheetHolding(ResultWorkbook& result, const sheet::Sheet& resultSheet,
                                std::string_view name) {
  for (int position = 1; position <= result.workbook.sheetCount(); ++position) {
    sheet::Sheet& candidate = result.workbook.sheet(position);
    if (&candidate != &resultSheet && isCreatedBlankSheet(result, &candidate) &&
        sheet::sameSheetName(candidate.name(), name)) {
      return &candidate;
    }
  }
  return nullptr;
}

bool nameIsTaken(sheet::Workbook& workbook, std::string_view name) {
  for (int position = 1; position <= workbook.sheetCount(); ++position) {
    if (sheet::sameSheetName(workbook.sheet(position).name(), name)) return true;
  }
  return false;
}

// The lowest "SheetN" that no sheet holds and that is not the name being freed.
std::string freeSheetName(sheet::Workbook& workbook, std::string_view nameBeingFreed) {
  for (int number = 1;; ++number) {
    std::string candidate = "Sheet" + std::to_string(number);
    if (!sheet::sameSheetName(candidate, nameBeingFreed) && !nameIsTaken(workbook, candidate)) {
      return candidate;
    }
  }
}

}  // namespace

void nameResultSheet(ResultWorkbook& result, sheet::Sheet& resultSheet, std::string_view name) {
  try {
    resultSheet.setName(name);
    return;
  } catch (const std::exception&) {
    sheet::Sheet* holder = blankSheetHolding(result, resultSheet, name);
    if (holder == nullptr) throw;
    const std::exception_ptr refusal = std::current_exception();
    const std::string holderName = holder->name();
    holder->setName(freeSheetName(result.workbook, name));
    try {
      resultSheet.setName(name);
    } catch (const std::exception&) {
      holder->setName(holderName);
      std::rethrow_exception(refusal);
    }
  }
}

}  // namespace gt

namespace gt {

ResultWorkbook asResultWorkbook(sheet::Workbook& newWorkbook) {
  ResultWorkbook result{newWorkbook, {}, {}, {}};
  for (int position = 1; position <= newWorkbook.sheetCount(); ++position) {
    result.createdBlankSheets.push_back(&newWorkbook.sheet(position));
  }
  return result;
}

}  // namespace gt
