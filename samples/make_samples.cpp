// Writes the sample workbooks that ship beside the program: a handful of
// everyday tables (product codes, phone numbers, prices in several
// currencies, dates, addresses) whose cells show what each extraction rule
// keeps or drops. Run by the build:
//   make_samples <samples folder> <staging folder>
// The staging folder receives workbooks that the build converts into other
// formats (an OpenDocument sheet) when a converter is installed.

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

struct Date {
  int year, month, day;
};
struct Number {
  double value;
  const char* format;  // a number format code, or nullptr for General
};
using Cell = std::variant<std::monostate, std::string, Number, Date>;
using Row = std::vector<Cell>;

struct Sheet {
  const char* name;
  std::vector<double> columnWidths;
  std::vector<Row> rows;  // the first row is the heading
};

struct Book {
  const char* fileName;
  std::vector<Sheet> sheets;
};

constexpr char kDateFormat[] = "yyyy-mm-dd";

// Formats are shared within one workbook, one per format code.
class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
    format_set_bottom(heading_, LXW_BORDER_THIN);
  }
  lxw_format* heading() const { return heading_; }
  lxw_format* code(const char* numberFormat) {
    if (numberFormat == nullptr) {
      return nullptr;
    }
    auto [at, added] = byCode_.try_emplace(numberFormat, nullptr);
    if (added) {
      at->second = workbook_add_format(book_);
      format_set_num_format(at->second, numberFormat);
    }
    return at->second;
  }

 private:
  lxw_workbook* book_;
  lxw_format* heading_;
  std::map<std::string, lxw_format*> byCode_;
};

void writeCell(lxw_worksheet* sheet, int row, int column, const Cell& cell, lxw_format* style,
               Formats& formats) {
  const auto r = static_cast<lxw_row_t>(row);
  const auto c = static_cast<lxw_col_t>(column);
  if (const auto* text = std::get_if<std::string>(&cell)) {
    worksheet_write_string(sheet, r, c, text->c_str(), style);
  } else if (const auto* number = std::get_if<Number>(&cell)) {
    worksheet_write_number(sheet, r, c, number->value, formats.code(number->format));
  } else if (const auto* date = std::get_if<Date>(&cell)) {
    lxw_datetime when{date->year, date->month, date->day, 0, 0, 0.0};
    worksheet_write_datetime(sheet, r, c, &when, formats.code(kDateFormat));
  }
}

bool writeBook(const std::string& folder, const Book& book) {
  const std::string path = folder + "/" + book.fileName;
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) {
    std::fprintf(stderr, "make_samples: cannot create %s\n", path.c_str());
    return false;
  }
  Formats formats(workbook);
  for (const Sheet& sheet : book.sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name);
    for (std::size_t column = 0; column < sheet.columnWidths.size(); ++column) {
      const auto c = static_cast<lxw_col_t>(column);
      worksheet_set_column(worksheet, c, c, sheet.columnWidths[column], nullptr);
    }
    for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
      for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
        writeCell(worksheet, static_cast<int>(row), static_cast<int>(column),
                  sheet.rows[row][column], row == 0 ? formats.heading() : nullptr, formats);
      }
    }
  }
  const lxw_error result = workbook_close(workbook);
  if (result != LXW_NO_ERROR) {
    std::fprintf(stderr, "make_samples: %s: %s\n", path.c_str(), lxw_strerror(result));
    return false;
  }
  return true;
}

Cell text(const char* value) {
  return std::string(value);
}
Cell number(double value, const char* format = nullptr) {
  return Number{value, format};
}
Cell date(int year, int month, int day) {
  return Date{year, month, day};
}

constexpr char kDollars[] = "\"$\"#,##0.00";
constexpr char kEuros[] = "#,##0.00\\ \"€\"";
constexpr char kPounds[] = "\"£\"#,##0.00";
constexpr char kFrancs[] = "\"CHF\"\\ #,##0.00";
constexpr char kPhone[] = "(000) 000-0000";
constexpr char kPercent[] = "0%";
constexpr char kLongDate[] = "d mmmm yyyy";

Book productCatalogue() {
  return {
      "Product Catalogue.xlsx",
      {{"Catalogue",
        {16, 38, 14, 10, 16},
        {{text("Code"), text("Description"), text("Price"), text("Stock"), text("Barcode")},
         {text("GT-1043-BLU"), text("Desk lamp, blue (LED, 9W)"), number(34.9, kDollars),
          number(120), text("0 12345 67890 5")},
         {text("GT-1043-RED"), text("Desk lamp, red (LED, 9W)"), number(34.9, kDollars), number(85),
          text("0 12345 67891 2")},
         {text("HX/220-07"), text("Cable tie pack #7 - 200 pcs."), number(4.75, kDollars),
          number(2310), text("4 006381 33314 6")},
         {text("PL-5A-0099"), text("Plug adapter EU→UK"), number(7.2, kDollars), number(0),
          text("5 012345 678900")},
         {text("SKU 88-1120"), text("Notebook A5, dotted, 120 pages"), number(3.5, kDollars),
          number(640), text("9 781234 567897")},
         {text("TX-9000/B"), text("Label printer TX-9000 (black)"), number(189, kDollars),
          number(14), text("0 98765 43210 9")}}},
       {"Euro Prices",
        {16, 14, 14, 10},
        {{text("Code"), text("Net"), text("Gross"), text("VAT")},
         {text("GT-1043-BLU"), number(29.33, kEuros), number(34.9, kEuros), number(0.19, kPercent)},
         {text("HX/220-07"), number(3.99, kEuros), number(4.75, kEuros), number(0.19, kPercent)},
         {text("PL-5A-0099"), number(6.61, kEuros), number(7.2, kEuros), number(0.09, kPercent)},
         {text("TX-9000/B"), number(158.82, kEuros), number(189, kEuros), number(0.19, kPercent)}}},
       {"Suppliers",
        {26, 18, 30},
        {{text("Supplier"), text("Phone"), text("E-mail")},
         {text("Brightline Lighting Ltd."), number(5550142231, kPhone),
          text("orders@brightline.example")},
         {text("Hexa Fasteners GmbH"), text("+49 30 901820-0"), text("vertrieb@hexa.example")},
         {text("Papeterie Lumière"), text("+33 1 42 68 53 00"), text("commandes@lumiere.example")},
         {text("Tessaro Devices"), number(5550198876, kPhone), text("support@tessaro.example")}}}}};
}

Book customerAddresses() {
  return {
      "Customer Addresses.xlsx",
      {{"Customers",
        {8, 24, 34, 12, 18, 20},
        {{text("No."), text("Name"), text("Street"), text("Postcode"), text("City"), text("Phone")},
         {number(1001), text("Ms. Jane O'Hara"), text("221B Baker Street"), text("NW1 6XE"),
          text("London"), text("+44 20 7946 0018")},
         {number(1002), text("Dr. Lukas Brandt"), text("Friedrichstraße 44, 3. OG"), text("10117"),
          text("Berlin"), text("030 2345678")},
         {number(1003), text("Amélie Durand"), text("12, rue des Lilas"), text("75019"),
          text("Paris"), text("01 42 00 13 37")},
         {number(1004), text("Carlos Núñez"), text("Av. de la Constitución 5, 2ºB"), text("41004"),
          text("Sevilla"), text("954 123 456")},
         {number(1005), text("Peter & Sons Co."), text("1600 Pennsylvania Ave NW, Ste. 300"),
          text("20500"), text("Washington, DC"), number(2025550143, kPhone)},
         {number(1006), text("Yuki Tanaka"), text("3-7-1 Nishi-Shinjuku"), text("163-8001"),
          text("Tokyo"), text("+81 3-5321-1111")}}},
       {"Notes",
        {12, 60},
        {{text("Customer"), text("Note")},
         {number(1002), text("Deliver after 2 p.m.; ring twice (door code 4711#).")},
         {number(1004), text("Invoice to: Núñez S.L., VAT ES-B12345678")},
         {number(1005), text("PO #88-1120 must appear on every invoice!")}}}}};
}

Book orders() {
  return {"Orders 2021-2022.xlsx",
          {{"2021",
            {16, 14, 18, 10, 14, 12},
            {{text("Order"), text("Date"), text("Shipped"), text("Qty"), text("Total"),
              text("Discount")},
             {text("ORD-2021-00017"), date(2021, 3, 4), date(2021, 3, 9), number(3),
              number(104.7, kDollars), number(0, kPercent)},
             {text("ORD-2021-00112"), date(2021, 6, 30), date(2021, 7, 2), number(12),
              number(57, kPounds), number(0.05, kPercent)},
             {text("ORD-2021-00254"), date(2021, 11, 15), date(2021, 11, 19), number(1),
              number(189, kFrancs), number(0.1, kPercent)}}},
           {"2022",
            {16, 14, 18, 10, 14, 12},
            {{text("Order"), text("Date"), text("Shipped"), text("Qty"), text("Total"),
              text("Discount")},
             {text("ORD-2022-00003"), date(2022, 1, 3), number(44568, kLongDate), number(40),
              number(1396, kEuros), number(0.15, kPercent)},
             {text("ORD-2022-00090"), date(2022, 2, 28), number(44624, kLongDate), number(7),
              number(33.25, kDollars), number(0, kPercent)},
             {text("ORD-2022-00131"), date(2022, 5, 17), text("pending"), number(2),
              number(9.5, kPounds), number(0, kPercent)}}},
           {"Summary",
            {18, 14},
            {{text("Year"), text("Orders")},
             {text("FY 2021"), number(3)},
             {text("FY 2022 (to May)"), number(3)}}}}};
}

Book branches() {
  return {"Branches.xlsx",
          {{"Branches",
            {18, 34, 18, 16},
            {{text("Branch"), text("Address"), text("Phone"), text("Opened")},
             {text("North #1"), text("Harbour Road 12, 20457 Hamburg"), text("+49 40 123 456"),
              date(2009, 4, 1)},
             {text("Centre #2"), text("Bahnhofstrasse 3, 8001 Zürich"), text("+41 44 123 45 67"),
              date(2014, 9, 15)},
             {text("South #3"), text("Via Roma 21, 00184 Roma"), text("+39 06 1234 5678"),
              date(2019, 2, 11)}}}}};
}

// A plain comma-separated list, as exported by a phone book or a shop system.
bool writePhoneList(const std::string& folder) {
  std::ofstream out(folder + "/Phone List.csv", std::ios::binary);
  out << "Name,Phone,Extension,Mobile\r\n"
         "Front desk,+1 (555) 010-2000,100,\r\n"
         "\"Miller, Anna\",+1 (555) 010-2001,214,555-0101\r\n"
         "\"Okafor, Chidi\",+1 (555) 010-2002,215,555-0117\r\n"
         "Warehouse (night shift),+1 555 010 2099,#9,\r\n"
         "Support hotline,1-800-555-0199,,\r\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_samples <samples folder> <staging folder>\n");
    return 2;
  }
  const std::string samples = argv[1];
  const std::string staging = argv[2];
  bool written = true;
  for (const Book& book : {productCatalogue(), customerAddresses(), orders()}) {
    written = writeBook(samples, book) && written;
  }
  written = writeBook(staging, branches()) && written;
  written = writePhoneList(samples) && written;
  return written ? 0 : 1;
}
