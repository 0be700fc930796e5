#pragma once

// Workbooks written with libxlsxwriter whose .xls forms LibreOffice makes:
// each shows one thing the BIFF reader must get right in what a real
// producer writes. The same content read from the .xlsx and from the .xls
// must show the same cells.

#include <functional>
#include <string>
#include <vector>

namespace gt::test {

struct XlsxFixture {
  std::string name;  // file stem
  std::function<void(const std::string& xlsxPath)> write;
};

// sst-continue: more shared strings than one record holds, Latin, Greek,
// Japanese and one very long text; rk-mulrk: runs of integers and decimals
// in several number formats; date1904: dates and times in the 1904 date
// system; formula-string: formulas whose saved results are texts, numbers
// and empty texts; sheets: hidden and empty sheets, booleans, a merged
// range, a styled blank far out.
const std::vector<XlsxFixture>& xlsxFixtures();

// LibreOffice's .xls of an .xlsx, put into outDir; returns its path. The
// formulas are recalculated on loading: without that LibreOffice writes the
// text results that libxlsxwriter saved as the number 0. Throws on failure.
std::string convertToXls(const std::string& xlsxPath, const std::string& outDir);

}  // namespace gt::test
