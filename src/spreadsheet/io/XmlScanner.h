#pragma once

// A streaming XML scanner for the large, plain documents of sheet data:
// UTF-8 only, no document type, elements, attributes, text, CDATA sections,
// comments and processing instructions. It hands the handler what expat
// hands it, names as XmlNames says, several times faster, and
// refuses what expat refuses that could change what a reader sees: a
// document type (so no entity is ever declared), an undefined entity, a
// character XML does not allow, bytes that are not UTF-8, mismatched or
// unclosed elements, and text outside the root element. Callers pick it only
// for a document in UTF-8 (see xmlIsUtf8).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spreadsheet/io/XmlStream.h"

namespace gt::sheet {

class XmlScanner {
 public:
  // Failures name fileName and, when not empty, the part.
  XmlScanner(std::string fileName, std::string part, XmlHandler& handler,
             XmlNames names = XmlNames::Local);

  // The next bytes of the document. Throws gt::Failure when they are not
  // well-formed; exceptions from the handler pass through.
  void feed(const char* data, std::size_t size);
  // The document has ended.
  void finish();

 private:
  // Scans what the buffer holds; at the end of the document everything must
  // be taken.
  void scan(bool atEnd);
  // Each returns false when the buffer ends before the token does.
  bool scanText(bool atEnd);
  bool scanMarkup(bool atEnd);
  bool scanStartTag();
  bool scanEndTag();
  bool scanUntil(std::string_view terminator, std::size_t from, std::size_t& end);
  bool scanDocumentType(bool atEnd);

  void emitText(std::string_view raw, bool isCdata);
  void startElement(std::string_view tag);
  enum class Mode { Text, Cdata, Attribute };
  // Decodes the CR LF line ends of text and, but in a CDATA section, its
  // entity and character references; in an attribute value each white-space
  // character also becomes a space.
  void decode(std::string_view raw, Mode mode, std::string& out);
  // Checks bytes of the document for characters XML allows, in UTF-8, and
  // counts their lines.
  void check(std::string_view bytes);
  [[noreturn]] void fail(const std::string& reason) const;
  void enter(std::string_view name);
  void leave();
  // Namespaced names: the element's declarations bound, its name and those
  // of its attributes expanded, then the handler called.
  void startNamespaced(std::string_view name, bool empty);
  void bind(std::string_view prefix, std::string_view uri);
  void unbindTo(std::size_t count);
  // The name as expat expands it ("uri|local", or the name as written when
  // in no namespace), appended to out.
  void expand(std::string_view name, bool attribute, std::string& out) const;
  // The expanded name, kept until the bindings change (see forgetNamesIfStale):
  // a document uses a few dozen names, each over and over.
  const std::string& expanded(std::string_view name, bool attribute);
  // Called where no expanded name is in use: forgets them once the bindings
  // changed or too many were kept.
  void forgetNamesIfStale();
  std::string_view innermost() const;

  std::string fileName_;
  std::string part_;
  XmlHandler& handler_;
  XmlNames names_;

  std::string buffer_;
  std::size_t position_ = 0;  // the first byte of buffer_ not yet scanned
  // Where the search for the end of the token at position_ goes on, and the
  // quote it is inside, once a piece ended before the token did.
  std::size_t resume_ = 0;
  char quote_ = 0;

  uint64_t line_ = 1;
  bool started_ = false;          // past the byte-order mark
  bool atDocumentStart_ = false;  // nothing but the byte-order mark is behind
  bool rootSeen_ = false;
  // The names of the open elements as written, outermost first, one after
  // another, and where each begins.
  std::string openNames_;
  std::vector<std::size_t> openStarts_;

  std::string text_;
  // The attributes of the tag being read: name and value where they stand in
  // the buffer, each ended by a NUL, or a decoded value in decodedValues_.
  struct Attribute {
    std::string_view name;
    std::string_view value;
    std::size_t decodedAt;  // npos: in the buffer
    std::size_t decodedLength = 0;
  };
  std::vector<Attribute> attributeList_;
  std::string decodedValues_;
  std::vector<const char*> attributes_;

  // Namespaced names: prefixes and their URIs as declared, innermost last;
  // how many were bound before each open element; the expanded names.
  std::vector<std::pair<std::string, std::string>> bindings_;
  std::vector<std::size_t> bindingsBefore_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  using ExpandedNames = std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>;
  ExpandedNames elementNames_;
  ExpandedNames attributeNames_;  // differ from elements' for unprefixed names
  uint64_t namesFor_ = 0;         // the bindings they were expanded under
  // Prefixes looked up since the bindings last changed, with their URIs; the
  // bindings change with each declaration and each element that made one
  // ending.
  uint64_t bindingsChanged_ = 0;
  mutable std::vector<std::pair<std::string, std::string_view>> resolved_;
  mutable uint64_t resolvedFor_ = 0;
};

// Whether a document beginning with head (its first bytes, up to its XML
// declaration's end) is UTF-8, which the scanner reads: no UTF-16 byte-order
// mark or zero bytes, and no declared encoding other than UTF-8.
bool xmlIsUtf8(std::string_view head);

}  // namespace gt::sheet
