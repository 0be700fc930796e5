// The sheet-data scanner hands a handler what expat hands it, however the
// document is cut into pieces, and refuses what expat refuses that could
// change what a reader sees, naming the file, the part and the reason.

#include "spreadsheet/io/XmlScanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/Failure.h"
#include "spreadsheet/io/ZipArchive.h"
#include "support/TestFolder.h"
#include "support/ZipPackages.h"

namespace gt::sheet {
namespace {

// Every call as a line; neighbouring texts are one, as handlers append them.
class EventLog : public XmlHandler {
 public:
  // Attributes arrive as a null-terminated array of name and value pairs, so the loop steps by two
  // until it reaches a null name; brackets around each value keep empty values and spaces visible.
  void startElement(std::string_view name, const char** attributes) override {
    std::string line = "<" + std::string(name);
    for (const char** at = attributes; *at != nullptr; at += 2)
      line += " " + std::string(at[0]) + "=[" + at[1] + "]";
    lines.push_back(line + ">");
  }
  void endElement(std::string_view name) override {
    lines.push_back("</" + std::string(name) + ">");
  }
  void characters(std::string_view text) override {
    // rfind from position 0 tests whether the last line starts with 'text '; merging a text into
    // it means text split across calls or pieces logs exactly like text that arrives in one call.
    if (!lines.empty() && lines.back().rfind("text ", 0) == 0) {
      lines.back() += text;
    } else {
      lines.push_back("text " + std::string(text));
    }
  }
  std::vector<std::string> lines;
};

// The one-shot parse of the whole document, whose calls every scan must match.
std::vector<std::string> expatEvents(const std::string& document,
                                     XmlNames names = XmlNames::Local) {
  EventLog log;
  parseXmlText(document, "book.xlsx", log, names);
  return log.lines;
}

// The document fed in the pieces that begin at the given offsets.
std::vector<std::string> scannedEvents(const std::string& document,
                                       const std::vector<std::size_t>& cuts = {},
                                       XmlNames names = XmlNames::Local) {
  EventLog log;
  // The file name and part name given here are the ones the refusal test expects to find in the
  // failure message.
  XmlScanner scanner("book.xlsx", "xl/worksheets/sheet1.xml", log, names);
  std::size_t from = 0;
  // Each cut is the offset where a new piece begins, so cuts must ascend: {3, 7} feeds bytes 0 to
  // 2, then 3 to 6, then 7 to the end.
  for (const std::size_t cut : cuts) {
    scanner.feed(document.data() + from, cut - from);
    from = cut;
  }
  // The last piece runs from the last cut to the end, or is the whole document when there are no
  // cuts.
  scanner.feed(document.data() + from, document.size() - from);
  scanner.finish();
  return log.lines;
}

// names defaults to Local; only the namespace cases below ask for Namespaced.
struct Document {
  const char* title;
  std::string xml;
  XmlNames names = XmlNames::Local;
};

// gtest calls PrintTo to show a failing parameter, so only the title is printed, not the long XML.
void PrintTo(const Document& document, std::ostream* out) {
  *out << document.title;
}

class ScannedLikeExpat : public testing::TestWithParam<Document> {};

// Each document is checked three ways: in one piece, cut once at every offset, and fed one byte at
// a time. The single-cut loop asserts, so only the first cut that differs is reported.
TEST_P(ScannedLikeExpat, GivesTheSameCallsInOnePieceAndCutAnywhere) {
  const std::string& xml = GetParam().xml;
  const XmlNames names = GetParam().names;
  const std::vector<std::string> expected = expatEvents(xml, names);
  // An empty expectation would let an empty scan pass, so the one-shot parse must have produced
  // calls.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(scannedEvents(xml, {}, names), expected);
  for (std::size_t cut = 1; cut < xml.size(); ++cut)
    ASSERT_EQ(scannedEvents(xml, {cut}, names), expected) << "cut at " << cut;
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut < xml.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(scannedEvents(xml, everyByte, names), expected);
}

const std::string kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Among the cases, 'line ends in text' mixes CR, CR LF and LF, which XML turns into LF, so a cut
// between a CR and its LF must not yield two line ends. The last case reads with Local names, so
// its namespace declarations reach the handler as attributes.
INSTANTIATE_TEST_SUITE_P(
    Documents, ScannedLikeExpat,
    testing::Values(
        Document{"sheet data",
                 kHead + "\r\n<worksheet xmlns=\"urn:main\"><sheetData>"
                         "<row r=\"1\" spans=\"1:3\"><c r=\"A1\" s=\"2\" t=\"s\"><v>0</v></c>"
                         "<c r=\"B1\"><v>-1.5E-3</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t>"
                         "</is></c></row><row r=\"2\"/></sheetData></worksheet>"},
        Document{"prefixes",
                 "<x:worksheet xmlns:x=\"urn:main\"><x:sheetData><x:row r=\"1\">"
                 "<x:c x:r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData>"
                 "</x:worksheet>"},
        Document{"references",
                 "<t a=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;\">&lt;b&gt; &amp; &quot;q&quot; "
                 "&apos;&#1234;&#x1F600;&#x10FFFF;&#9;</t>"},
        Document{"CDATA, comments and instructions",
                 "\xEF\xBB\xBF" + kHead +
                     "<!-- before --><?app keep?>\n<t><!-- a - b -->"
                     "<![CDATA[<not a tag> & ]] ]>\r\nline]]><?pi x?>tail</t><!-- after -->\n"},
        Document{"attribute quoting and white space",
                 "<t a='single \"x\"' b = \"with > inside\"\tc=\"tab\there\r\nnew&#10;kept\""
                 "\n d=''  ><e/><e f=\"1\" /></t  >"},
        Document{"line ends in text", "<t>one\r\ntwo\rthree\n\r\nfour\r</t>"},
        Document{"UTF-8 text", "<t v=\"Grüße\">日本語 😀 ÿ \xEF\xBF\xBD</t>"},
        Document{"white space between elements", "\n\n<root>\n  <a>  </a>\n\t<b/>\n</root>\n\n"},
        Document{"namespaces of spreadsheet content",
                 "<office:document-content xmlns:office=\"urn:office\" xmlns:table=\"urn:table\" "
                 "xmlns:text=\"urn:text\" office:version=\"1.3\"><office:body><table:table "
                 "table:name=\"S\"><table:table-row><table:table-cell office:value-type=\"float\" "
                 "office:value=\"1\" table:number-columns-repeated=\"2\"><text:p>1</text:p>"
                 "</table:table-cell></table:table-row></table:table></office:body>"
                 "</office:document-content>",
                 XmlNames::Namespaced},
        Document{"default, nested and undone namespaces",
                 "<a xmlns=\"urn:one\" b=\"plain\" xml:lang=\"en\"><c xmlns=\"urn:two\" "
                 "xmlns:p=\"urn:p\" p:d=\"1\"><p:e/></c><f xmlns=\"\"><g/></f>"
                 "<p:h xmlns:p=\"urn:again\"/></a>",
                 XmlNames::Namespaced},
        Document{"a prefix bound again in each sibling",
                 "<r xmlns:p=\"urn:0\"><p:a/><s xmlns:p=\"urn:1\"><p:b/></s>"
                 "<s xmlns:p=\"urn:2\"><p:b p:c=\"x\"/></s><p:d/></r>",
                 XmlNames::Namespaced},
        Document{"namespace declarations read as attributes",
                 "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\"><x:b x:c=\"1\"/></x:a>"}),
    [](const testing::TestParamInfo<Document>& info) {
      // A gtest parameter name may hold only alphanumeric characters and underscores, so the title
      // keeps just its letters and digits: 'sheet data' becomes 'sheetdata'.
      std::string name;
      for (const char c : std::string(info.param.title)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// reason is a fragment that must appear somewhere in the failure message.
struct Refusal {
  const char* title;
  std::string xml;
  const char* reason;
  XmlNames names = XmlNames::Local;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.title;
}

class ScannerRefusal : public testing::TestWithParam<Refusal> {};

// What expat refuses is refused: the failure names the file, the part and
// the reason, and expat refuses the same document.
TEST_P(ScannerRefusal, FailsNamingTheFilePartAndReason) {
  const Refusal& refusal = GetParam();
  // The one-shot parse must throw as well, so each case is a document both of them refuse.
  EXPECT_THROW(expatEvents(refusal.xml, refusal.names), Failure) << "expat took it";
  try {
    scannedEvents(refusal.xml, {}, refusal.names);
    FAIL() << "scanned without a failure";
  } catch (const Failure& failure) {
    const std::string what = failure.what();
    // rfind at position 0 is a prefix test: the message must begin with the file name and the
    // opening of the damage phrase.
    EXPECT_EQ(what.rfind("Cannot open 'book.xlsx': the file is damaged (", 0), 0U) << what;
    EXPECT_NE(what.find("xl/worksheets/sheet1.xml"), std::string::npos) << what;
    EXPECT_NE(what.find(refusal.reason), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ScannerRefusal,
    testing::Values(
        Refusal{"document type", "<!DOCTYPE t SYSTEM \"t.dtd\"><t/>",
                "it declares a document type, which workbooks never do"},
        Refusal{"entities", "<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]><t>&b;</t>",
                "it declares XML entities in a document type"},
        Refusal{"undefined entity", "<t>&nbsp;</t>", "undefined entity"},
        Refusal{"mismatched tag", "<t><v>1</t></v>", "at line 1: mismatched tag"},
        Refusal{"unclosed element", "<t><v>1</v>", "ends inside the element 't'"},
        Refusal{"no element", "<!-- nothing -->", "no element found"},
        Refusal{"text after the root", "<t/>junk", "junk after document element"},
        Refusal{"second root", "<t/><u/>", "junk after document element"},
        Refusal{"text before the root", "junk<t/>", "syntax error"},
        Refusal{"control character", "<t>a\x01</t>", "invalid token"},
        Refusal{"byte that is no UTF-8", "<t>\xC3\x28</t>", "invalid token"},
        Refusal{"overlong UTF-8", "<t>\xC0\xAF</t>", "invalid token"},
        Refusal{"encoded surrogate", "<t>\xED\xA0\x80</t>", "invalid token"},
        Refusal{"U+FFFF", "<t>\xEF\xBF\xBF</t>", "invalid token"},
        Refusal{"reference to NUL", "<t>&#0;</t>", "invalid character number"},
        Refusal{"reference past Unicode", "<t>&#x110000;</t>", "invalid character number"},
        Refusal{"unclosed reference", "<t>&amp</t>", "reference"},
        Refusal{"'<' in an attribute", "<t a=\"<\"/>", "invalid token"},
        Refusal{"attribute without value", "<t a/>", "invalid token"},
        Refusal{"declaration not at the start", "\n<?xml version=\"1.0\"?><t/>",
                "XML or text declaration not at start of entity"},
        Refusal{"ends inside a tag", "<t><v a=\"1", "unclosed token"},
        Refusal{"a line is counted", "<t>\n\n<v></t>", "at line 3: mismatched tag"},
        Refusal{"unbound prefix", "<p:t/>", "unbound prefix", XmlNames::Namespaced},
        Refusal{"unbound attribute prefix", "<t p:a=\"1\"/>", "unbound prefix",
                XmlNames::Namespaced},
        Refusal{"prefix bound to nothing", "<t xmlns:p=\"\"/>", "cannot undeclare a prefix",
                XmlNames::Namespaced},
        Refusal{"prefix out of scope", "<t><u xmlns:p=\"urn:p\"/><p:v/></t>", "unbound prefix",
                XmlNames::Namespaced}));

// A part in another encoding than UTF-8 is read by expat all the same.
TEST(ScanXmlPart, APartInUtf16IsReadAsExpatReadsIt) {
  const std::string utf8 = "<t a=\"é\">日本</t>";
  // FF FE is the byte order mark for UTF-16 little endian; each 16-bit unit follows low byte
  // first, and every character here is in the BMP, so each takes one unit.
  std::string utf16 = "\xFF\xFE";
  const std::u16string units = u"<t a=\"é\">日本</t>";
  for (const char16_t unit : units) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  const test::TestFolder folder;
  // The same document goes into one archive twice, as UTF-16 and as UTF-8.
  test::writeZip(folder.path("parts.zip"), {{"sheet.xml", utf16}, {"plain.xml", utf8}});
  const ZipArchive archive(folder.path("parts.zip"), "parts.zip");
  EventLog wide;
  scanXmlPart(archive, "sheet.xml", wide);
  EventLog plain;
  scanXmlPart(archive, "plain.xml", plain);
  // The UTF-16 part must give the calls the one-shot parse gives for the UTF-8 text, and the UTF-8
  // part the same calls again.
  EXPECT_EQ(wide.lines, expatEvents(utf8));
  EXPECT_EQ(plain.lines, wide.lines);
}

TEST(ScanXmlPart, TellsWhichDocumentsAreUtf8) {
  // No declaration, a BOM with 'utf-8' in lower case, or a declaration without an encoding all
  // count as UTF-8; a declared Latin-1 encoding does not.
  EXPECT_TRUE(xmlIsUtf8("<t/>"));
  EXPECT_TRUE(xmlIsUtf8("\xEF\xBB\xBF<?xml version=\"1.0\" encoding='utf-8'?><t/>"));
  EXPECT_TRUE(xmlIsUtf8("<?xml version=\"1.0\" standalone=\"yes\"?><t/>"));
  EXPECT_FALSE(xmlIsUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t/>"));
  EXPECT_FALSE(xmlIsUtf8("\xFF\xFE<\0t\0"));
  // UTF-16 without a byte order mark: '<' and 't' each followed by a zero byte, and the explicit
  // length of 4 keeps those zero bytes in the string.
  EXPECT_FALSE(xmlIsUtf8(std::string("<\0t\0", 4)));
}

}  // namespace
}  // namespace gt::sheet
