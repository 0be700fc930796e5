#pragma once

// The small parts of an OOXML workbook package that describe the whole
// workbook: content types, relationships, the workbook part with its sheet
// names, and the styles that carry the number formats of cells.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gt::sheet {

// The workbook content type that an extension (xlsx, xlsm, xltx, xltm) needs.
std::string_view workbookContentType(std::string_view extension);

// The part name of the sheet at a 1-based position: "xl/worksheets/sheet1.xml"
// (".bin" for a binary workbook's: partExtension names the package's parts).
std::string worksheetPartName(std::size_t position, std::string_view partExtension = "xml");

std::string contentTypesXml(std::string_view workbookType, std::size_t sheetCount);
std::string packageRelationshipsXml(std::string_view partExtension = "xml");
// A tab of the workbook: its name and the number of the worksheet part that
// holds it (1 for xl/worksheets/sheet1.xml).
struct SheetTab {
  std::string name;
  std::size_t part = 0;
};

std::string workbookXml(const std::vector<SheetTab>& tabs, bool date1904);
std::string workbookRelationshipsXml(std::size_t sheetCount,
                                     std::string_view partExtension = "xml");

// A number format code of the workbook's own, with the id cells' styles name.
struct CustomNumberFormat {
  uint32_t id;
  std::string code;
};

// cellFormats: the number format id of each cell style, style 0 first.
std::string stylesXml(const std::vector<CustomNumberFormat>& customFormats,
                      const std::vector<uint32_t>& cellFormats);

}  // namespace gt::sheet
