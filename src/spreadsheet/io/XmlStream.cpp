#include "spreadsheet/io/XmlStream.h"

// Debian's expat is built with DTD support; declaring it here makes the
// entity amplification limits visible.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "spreadsheet/io/OpenFailure.h"
#include "spreadsheet/io/XmlScanner.h"

namespace gt::sheet {
namespace {

// Names are matched by their local part, so the parser runs without
// namespace processing (notably faster) and a prefix ("x:c") is cut off.
std::string_view localName(const char* name) {
  // One walk over the name: this runs for every element of a sheet.
  const char* local = name;
  const char* end = name;
  for (; *end != '\0'; ++end) {
    if (*end == ':') local = end + 1;
  }
  return std::string_view(local, static_cast<std::size_t>(end - local));
}

struct ParseState {
  XmlHandler* handler;
  XML_Parser parser;
  XmlNames names;
  std::exception_ptr failure;
  std::string refusal;
};

std::string_view nameFor(const ParseState& state, const XML_Char* name) {
  return state.names == XmlNames::Local ? localName(name) : std::string_view(name);
}

void stopWith(ParseState& state, std::string refusal) {
  if (state.refusal.empty()) state.refusal = std::move(refusal);
  XML_StopParser(state.parser, XML_FALSE);
}

template <class Step>
void guarded(ParseState& state, Step step) {
  if (state.failure || !state.refusal.empty()) return;
  try {
    step();
  } catch (...) {
    state.failure = std::current_exception();
    XML_StopParser(state.parser, XML_FALSE);
  }
}

void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<ParseState*>(data);
  guarded(state, [&] { state.handler->startElement(nameFor(state, name), attributes); });
}

void onEnd(void* data, const XML_Char* name) {
  auto& state = *static_cast<ParseState*>(data);
  guarded(state, [&] { state.handler->endElement(nameFor(state, name)); });
}

void onCharacters(void* data, const XML_Char* text, int length) {
  auto& state = *static_cast<ParseState*>(data);
  guarded(state, [&] {
    state.handler->characters(std::string_view(text, static_cast<std::size_t>(length)));
  });
}

// A document type is refused once its declaration is read, or at its first
// entity declaration, which the refusal then names.
void onDoctypeEnd(void* data) {
  stopWith(*static_cast<ParseState*>(data),
           "it declares a document type, which workbooks never do");
}

void onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
              const XML_Char*, const XML_Char*, const XML_Char*) {
  stopWith(*static_cast<ParseState*>(data),
           "it declares XML entities in a document type, which workbooks never do");
}

XML_Parser createParser(XmlNames names) {
  return names == XmlNames::Local ? XML_ParserCreate(nullptr)
                                  : XML_ParserCreateNS(nullptr, kNamespaceSeparator);
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

constexpr std::size_t kPieceSize = 64 * 1024;

// One document parsed by expat, fed piece by piece. Failures name the file
// and the part, when a part of a package is parsed (empty for a whole file).
class ExpatParse {
 public:
  ExpatParse(std::string fileName, std::string part, XmlHandler& handler, XmlNames names)
      : fileName_(std::move(fileName)),
        part_(std::move(part)),
        parser_(createParser(names)),
        state_{&handler, parser_.get(), names, nullptr, {}} {
    XML_Parser parser = parser_.get();
    if (parser == nullptr) throw Failure("Out of memory while reading '" + fileName_ + "'");
    XML_SetUserData(parser, &state_);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    XML_SetEndDoctypeDeclHandler(parser, onDoctypeEnd);
    XML_SetEntityDeclHandler(parser, onEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8 * 1024 * 1024);
  }

  void feed(const char* data, std::size_t size) {
    check(XML_Parse(parser_.get(), data, static_cast<int>(size), XML_FALSE));
  }
  void finish() { check(XML_Parse(parser_.get(), "", 0, XML_TRUE)); }

 private:
  void check(XML_Status status) {
    if (state_.failure) std::rethrow_exception(state_.failure);
    if (!state_.refusal.empty())
      failDamaged(fileName_,
                  part_.empty() ? state_.refusal : "the part '" + part_ + "': " + state_.refusal);
    if (status == XML_STATUS_ERROR) {
      const std::string line = std::to_string(XML_GetCurrentLineNumber(parser_.get()));
      failDamaged(fileName_, "XML error" + (part_.empty() ? "" : " in " + part_) + " at line " +
                                 line + ": " + XML_ErrorString(XML_GetErrorCode(parser_.get())));
    }
  }

  std::string fileName_;
  std::string part_;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
  ParseState state_;
};

// Enough of a document's start to hold its XML declaration.
constexpr std::size_t kHeadSize = 1024;

}  // namespace

void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler,
                  XmlNames names) {
  ExpatParse parse(archive.fileName(), std::string(partName), handler, names);
  archive.read(partName, [&](const char* data, std::size_t size) { parse.feed(data, size); });
  parse.finish();
}

void scanXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler,
                 XmlNames names) {
  const std::string part(partName);
  std::optional<XmlScanner> scanner;
  std::optional<ExpatParse> expat;
  std::string head;
  // The document's start tells which reads it; both then take it from there.
  auto choose = [&] {
    if (xmlIsUtf8(head)) {
      scanner.emplace(archive.fileName(), part, handler, names);
      scanner->feed(head.data(), head.size());
    } else {
      expat.emplace(archive.fileName(), part, handler, names);
      expat->feed(head.data(), head.size());
    }
  };
  archive.read(partName, [&](const char* data, std::size_t size) {
    if (scanner) return scanner->feed(data, size);
    if (expat) return expat->feed(data, size);
    head.append(data, size);
    if (head.size() >= kHeadSize) choose();
  });
  if (!scanner && !expat) choose();
  if (scanner) {
    scanner->finish();
  } else {
    expat->finish();
  }
}

void parseXmlText(std::string_view text, const std::string& fileName, XmlHandler& handler,
                  XmlNames names) {
  ExpatParse parse(fileName, "", handler, names);
  // expat counts a piece's bytes in an int.
  constexpr std::size_t kLargestPiece = std::size_t{1} << 30;
  for (std::size_t at = 0; at < text.size(); at += kLargestPiece)
    parse.feed(text.data() + at, std::min(kLargestPiece, text.size() - at));
  parse.finish();
}

void parseXmlFile(const std::string& path, const std::string& fileName, XmlHandler& handler,
                  XmlNames names) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  ExpatParse parse(fileName, "", handler, names);
  auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  while (const std::size_t got = std::fread(piece.get(), 1, kPieceSize, file.get()))
    parse.feed(piece.get(), got);
  if (std::ferror(file.get()) != 0)
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  parse.finish();
}

const char* findAttribute(const char** attributes, std::string_view name) {
  for (const char** at = attributes; *at != nullptr; at += 2) {
    if (localName(at[0]) == name) return at[1];
  }
  return nullptr;
}

ExpandedName splitExpandedName(std::string_view name) {
  const std::size_t separator = name.find(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, name};
  return {name.substr(0, separator), name.substr(separator + 1)};
}

const char* findAttribute(const char** attributes, std::string_view uri, std::string_view local) {
  for (const char** at = attributes; *at != nullptr; at += 2) {
    const ExpandedName name = splitExpandedName(at[0]);
    if (name.local == local && name.uri == uri) return at[1];
  }
  return nullptr;
}

}  // namespace gt::sheet
