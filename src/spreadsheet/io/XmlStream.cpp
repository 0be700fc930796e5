#include "spreadsheet/io/XmlStream.h"

// Debian's expat is built with DTD support; declaring it here makes the
// entity amplification limits visible.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/io/OpenFailure.h"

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

using PieceConsumer = std::function<void(const char*, std::size_t)>;

// Parses the pieces feed hands over into handler. Failures name the file
// and the part, when a part of a package is parsed (empty for a whole file).
void parseXml(const std::string& fileName, const std::string& part,
              const std::function<void(const PieceConsumer&)>& feed, XmlHandler& handler,
              XmlNames names) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(createParser(names));
  if (!parser) throw Failure("Out of memory while reading '" + fileName + "'");
  ParseState state{&handler, parser.get(), names, nullptr, {}};
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onCharacters);
  XML_SetEndDoctypeDeclHandler(parser.get(), onDoctypeEnd);
  XML_SetEntityDeclHandler(parser.get(), onEntity);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 100.0f);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), 8 * 1024 * 1024);
  auto check = [&](XML_Status status) {
    if (state.failure) std::rethrow_exception(state.failure);
    if (!state.refusal.empty())
      failDamaged(fileName,
                  part.empty() ? state.refusal : "the part '" + part + "': " + state.refusal);
    if (status == XML_STATUS_ERROR) {
      const std::string line = std::to_string(XML_GetCurrentLineNumber(parser.get()));
      failDamaged(fileName, "XML error" + (part.empty() ? "" : " in " + part) + " at line " + line +
                                ": " + XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
  };
  feed([&](const char* data, std::size_t size) {
    check(XML_Parse(parser.get(), data, static_cast<int>(size), XML_FALSE));
  });
  check(XML_Parse(parser.get(), "", 0, XML_TRUE));
}

}  // namespace

void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler,
                  XmlNames names) {
  parseXml(
      archive.fileName(), std::string(partName),
      [&](const PieceConsumer& consume) { archive.read(partName, consume); }, handler, names);
}

void parseXmlFile(const std::string& path, const std::string& fileName, XmlHandler& handler,
                  XmlNames names) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
  parseXml(
      fileName, "",
      [&](const PieceConsumer& consume) {
        auto piece = std::make_unique<char[]>(kPieceSize);
        while (const std::size_t got = std::fread(piece.get(), 1, kPieceSize, file.get()))
          consume(piece.get(), got);
        if (std::ferror(file.get()) != 0)
          failOpen(fileName, std::string("the file cannot be read (") + std::strerror(errno) + ")");
      },
      handler, names);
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
