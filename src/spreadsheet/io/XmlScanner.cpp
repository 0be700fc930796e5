#include "spreadsheet/io/XmlScanner.h"

#include <algorithm>
#include <cstring>

#include "core/text/Utf8.h"
#include "spreadsheet/io/OpenFailure.h"

namespace gt::sheet {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A document type is refused once it is read; one this long unread is
// refused as it stands.
constexpr std::size_t kLongestDocumentType = 64 * 1024;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsName(char c) {
  return isSpace(c) || c == '/' || c == '>' || c == '=';
}

std::string_view localOf(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Whether text holds a reference or a character that decoding changes: CR
// anywhere, and in an attribute value the other white space.
bool needsDecoding(std::string_view text, bool attribute) {
  for (const char c : text) {
    if (c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t'))) return true;
  }
  return false;
}

bool allSpace(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isSpace);
}

// Whether the available bytes begin as prefix does; complete tells whether
// all of prefix was there to compare.
bool beginsAs(std::string_view bytes, std::string_view prefix, bool& complete) {
  const std::size_t compared = std::min(bytes.size(), prefix.size());
  complete = compared == prefix.size();
  return bytes.substr(0, compared) == prefix.substr(0, compared);
}

// Whether any byte of an ASCII word is a control character (below 0x20).
bool hasControl(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  return ((word - kOnes * 0x20) & ~word & kHighs) != 0;
}

bool allowedCharacter(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

}  // namespace

XmlScanner::XmlScanner(std::string fileName, std::string part, XmlHandler& handler, XmlNames names)
    : fileName_(std::move(fileName)), part_(std::move(part)), handler_(handler), names_(names) {}

void XmlScanner::fail(const std::string& reason) const {
  failDamaged(fileName_, "XML error" + (part_.empty() ? "" : " in " + part_) + " at line " +
                             std::to_string(line_) + ": " + reason);
}

void XmlScanner::feed(const char* data, std::size_t size) {
  // What is left is at most one unfinished token.
  buffer_.erase(0, position_);
  resume_ -= std::min(resume_, position_);
  position_ = 0;
  buffer_.append(data, size);
  scan(false);
}

void XmlScanner::finish() {
  scan(true);
  if (!openStarts_.empty())
    fail("the document ends inside the element '" + std::string(innermost()) + "'");
  if (!rootSeen_) fail("no element found");
}

void XmlScanner::check(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = at + bytes.size();
  while (at < end) {
    if (end - at >= 8) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      if ((word & 0x8080808080808080ull) == 0 && !hasControl(word)) {
        at += 8;
        continue;
      }
    }
    const unsigned char c = *at;
    if (c < 0x80) {
      if (c < 0x20) {
        if (c == '\n') {
          ++line_;
        } else if (c != '\t' && c != '\r') {
          fail("not well-formed (invalid token)");
        }
      }
      ++at;
      continue;
    }
    // Well-formed UTF-8 of a character XML allows (U+FFFE and U+FFFF are
    // none).
    const std::string_view rest(reinterpret_cast<const char*>(at),
                                static_cast<std::size_t>(end - at));
    const text::DecodedCharacter decoded = text::decodeAt(rest, 0);
    if (!decoded.wellFormed || decoded.codePoint == 0xFFFE || decoded.codePoint == 0xFFFF)
      fail("not well-formed (invalid token)");
    at += decoded.length;
  }
}

void XmlScanner::enter(std::string_view name) {
  openStarts_.push_back(openNames_.size());
  openNames_.append(name);
}

void XmlScanner::leave() {
  openNames_.resize(openStarts_.back());
  openStarts_.pop_back();
}

std::string_view XmlScanner::innermost() const {
  return std::string_view(openNames_).substr(openStarts_.back());
}

void XmlScanner::scan(bool atEnd) {
  if (!started_) {
    bool complete = false;
    const bool mark = beginsAs(buffer_, kByteOrderMark, complete);
    if (mark && !complete && !atEnd) return;
    if (mark && complete) position_ = kByteOrderMark.size();
    started_ = true;
    atDocumentStart_ = true;
  }
  while (position_ < buffer_.size()) {
    const bool taken = buffer_[position_] == '<' ? scanMarkup(atEnd) : scanText(atEnd);
    if (!taken) break;
    atDocumentStart_ = false;
  }
  if (atEnd && position_ < buffer_.size()) fail("the document ends inside a tag (unclosed token)");
}

bool XmlScanner::scanText(bool atEnd) {
  const std::size_t size = buffer_.size();
  const void* found = std::memchr(buffer_.data() + position_, '<', size - position_);
  std::size_t end =
      found == nullptr ? size
                       : static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
  if (found == nullptr && !atEnd) {
    // Hold back what the next piece may complete: a UTF-8 sequence, a
    // reference, a CR whose LF may follow.
    std::size_t continuation = 0;
    while (end - continuation > position_ && continuation < 3 &&
           (static_cast<unsigned char>(buffer_[end - continuation - 1]) & 0xC0) == 0x80)
      ++continuation;
    if (end - continuation > position_) {
      const auto lead = static_cast<unsigned char>(buffer_[end - continuation - 1]);
      const std::size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      if (lead >= 0xC0 && continuation < needed) end -= continuation + 1;
    }
    const std::size_t ampersand = buffer_.rfind('&', end == 0 ? 0 : end - 1);
    if (ampersand != std::string::npos && ampersand >= position_ &&
        buffer_.find(';', ampersand) >= end)
      end = ampersand;
    if (end > position_ && buffer_[end - 1] == '\r') --end;
    if (end == position_) return false;
  }
  const std::string_view raw(buffer_.data() + position_, end - position_);
  check(raw);
  position_ = end;
  emitText(raw, false);
  return true;
}

void XmlScanner::emitText(std::string_view raw, bool isCdata) {
  if (openStarts_.empty()) {
    if (isCdata || !allSpace(raw))
      fail(rootSeen_ ? "junk after document element" : "syntax error (text before the root)");
    return;
  }
  if (!needsDecoding(raw, false)) {
    handler_.characters(raw);
    return;
  }
  decode(raw, isCdata ? Mode::Cdata : Mode::Text, text_);
  handler_.characters(text_);
}

void XmlScanner::decode(std::string_view raw, Mode mode, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      out += mode == Mode::Attribute ? ' ' : '\n';
    } else if (mode == Mode::Attribute && (c == '\t' || c == '\n')) {
      out += ' ';
    } else if (c == '&' && mode != Mode::Cdata) {
      const std::size_t semicolon = raw.find(';', i);
      if (semicolon == std::string_view::npos) fail("not well-formed (an unclosed reference)");
      const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
      i = semicolon;
      if (name == "lt") {
        out += '<';
      } else if (name == "gt") {
        out += '>';
      } else if (name == "amp") {
        out += '&';
      } else if (name == "quot") {
        out += '"';
      } else if (name == "apos") {
        out += '\'';
      } else if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t code = 0;
        for (const char digit : digits) {
          int value = -1;
          if (digit >= '0' && digit <= '9') value = digit - '0';
          if (hex && digit >= 'a' && digit <= 'f') value = digit - 'a' + 10;
          if (hex && digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
          if (value < 0) fail("not well-formed (a bad character reference)");
          code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
          if (code > 0x10FFFF) break;
        }
        if (digits.empty() || !allowedCharacter(code))
          fail("reference to invalid character number");
        text::appendUtf8(static_cast<char32_t>(code), out);
      } else {
        fail("undefined entity");
      }
    } else {
      out += c;
    }
  }
}

bool XmlScanner::scanUntil(std::string_view terminator, std::size_t from, std::size_t& end) {
  const std::size_t start = std::max(from, resume_);
  const std::size_t found = buffer_.find(terminator, start);
  if (found == std::string::npos) {
    const std::size_t keep = terminator.size() - 1;
    resume_ = std::max(from, buffer_.size() > keep ? buffer_.size() - keep : 0);
    return false;
  }
  end = found;
  resume_ = 0;
  return true;
}

bool XmlScanner::scanMarkup(bool atEnd) {
  const std::string_view rest = std::string_view(buffer_).substr(position_);
  auto unfinished = [&]() -> bool {
    if (atEnd) fail("the document ends inside a tag (unclosed token)");
    return false;
  };
  if (rest.size() < 2) return unfinished();
  if (rest[1] == '/') return scanEndTag() || unfinished();
  if (rest[1] == '?') {
    std::size_t end = 0;
    if (!scanUntil("?>", position_ + 2, end)) return unfinished();
    const std::string_view token(buffer_.data() + position_, end + 2 - position_);
    check(token);
    std::string_view target = token.substr(2, token.size() - 4);
    target = target.substr(0, std::min(target.size(), target.find_first_of(" \t\r\n")));
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l' && !atDocumentStart_)
      fail("XML or text declaration not at start of entity");
    position_ = end + 2;
    return true;
  }
  if (rest[1] != '!') return scanStartTag() || unfinished();
  bool complete = false;
  if (beginsAs(rest, "<!--", complete)) {
    std::size_t end = 0;
    if (!complete || !scanUntil("-->", position_ + 4, end)) return unfinished();
    check(std::string_view(buffer_.data() + position_, end + 3 - position_));
    position_ = end + 3;
    return true;
  }
  if (beginsAs(rest, "<![CDATA[", complete)) {
    std::size_t end = 0;
    if (!complete || !scanUntil("]]>", position_ + 9, end)) return unfinished();
    const std::string_view content(buffer_.data() + position_ + 9, end - position_ - 9);
    check(std::string_view(buffer_.data() + position_, end + 3 - position_));
    position_ = end + 3;
    emitText(content, true);
    return true;
  }
  if (beginsAs(rest, "<!DOCTYPE", complete)) {
    if (!complete) return unfinished();
    return scanDocumentType(atEnd);
  }
  if (!complete && !atEnd) return false;
  fail("not well-formed (invalid token)");
}

// Any document type is refused: at its first entity declaration, or once
// it is read.
bool XmlScanner::scanDocumentType(bool atEnd) {
  auto refuse = [&](const std::string& reason) {
    failDamaged(fileName_, part_.empty() ? reason : "the part '" + part_ + "': " + reason);
  };
  const std::string_view declaration = std::string_view(buffer_).substr(position_);
  const std::size_t entity = declaration.find("<!ENTITY");
  const std::size_t subset = declaration.find('[');
  const std::size_t close = declaration.find('>');
  const bool hasSubset = subset != std::string_view::npos && subset < close;
  const std::size_t end = hasSubset ? declaration.find("]", subset) : close;
  if (entity != std::string_view::npos && (end == std::string_view::npos || entity < end))
    refuse("it declares XML entities in a document type, which workbooks never do");
  if (end != std::string_view::npos || atEnd || declaration.size() > kLongestDocumentType)
    refuse("it declares a document type, which workbooks never do");
  return false;
}

bool XmlScanner::scanEndTag() {
  const void* found = std::memchr(buffer_.data() + std::max(position_ + 2, resume_), '>',
                                  buffer_.size() - std::max(position_ + 2, resume_));
  if (found == nullptr) {
    resume_ = buffer_.size();
    return false;
  }
  resume_ = 0;
  const auto close = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
  const std::string_view token(buffer_.data() + position_, close + 1 - position_);
  check(token);
  std::string_view name = token.substr(2, token.size() - 3);
  while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
  if (openStarts_.empty() || name != innermost()) fail("mismatched tag");
  position_ = close + 1;
  if (names_ == XmlNames::Namespaced) {
    forgetNamesIfStale();
    handler_.endElement(expanded(name, false));
    unbindTo(bindingsBefore_.back());
    bindingsBefore_.pop_back();
  } else {
    handler_.endElement(localOf(name));
  }
  leave();
  return true;
}

bool XmlScanner::scanStartTag() {
  if (rootSeen_ && openStarts_.empty()) fail("junk after document element");
  // The end of the tag: a '>' outside the attributes' quotes.
  std::size_t at = std::max(position_ + 1, resume_);
  char quote = resume_ > position_ ? quote_ : 0;
  const std::size_t size = buffer_.size();
  // Tags are short: a byte at a time beats a library call per value.
  const char* bytes = buffer_.data();
  for (; at < size; ++at) {
    const char c = bytes[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '>') {
      break;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<') {
      fail("not well-formed (invalid token)");
    }
  }
  if (at >= size) {
    resume_ = size;
    quote_ = quote;
    return false;
  }
  resume_ = 0;
  const std::string_view token(buffer_.data() + position_, at + 1 - position_);
  check(token);
  position_ = at + 1;
  startElement(token.substr(1, token.size() - 2));
  return true;
}

void XmlScanner::startElement(std::string_view tag) {
  std::size_t at = 0;
  while (at < tag.size() && !endsName(tag[at])) ++at;
  const std::string_view name = tag.substr(0, at);
  if (name.empty()) fail("not well-formed (invalid token)");
  attributeList_.clear();
  decodedValues_.clear();
  bool empty = false;
  for (;;) {
    const std::size_t before = at;
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (at == tag.size()) break;
    if (tag[at] == '/') {
      if (at + 1 != tag.size()) fail("not well-formed (invalid token)");
      empty = true;
      break;
    }
    if (at == before) fail("not well-formed (attributes run together)");
    const std::size_t nameStart = at;
    while (at < tag.size() && !endsName(tag[at])) ++at;
    const std::string_view attribute = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (attribute.empty() || at == tag.size() || tag[at] != '=')
      fail("not well-formed (invalid token)");
    ++at;
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (at == tag.size() || (tag[at] != '"' && tag[at] != '\''))
      fail("not well-formed (invalid token)");
    const char quote = tag[at];
    std::size_t close = at + 1;
    bool decoded = false;
    for (; close < tag.size() && tag[close] != quote; ++close) {
      const char c = tag[close];
      if (c == '<') fail("not well-formed (invalid token)");
      decoded = decoded || c == '&' || c == '\r' || c == '\n' || c == '\t';
    }
    if (close == tag.size()) fail("not well-formed (invalid token)");
    const std::string_view value = tag.substr(at + 1, close - at - 1);
    at = close + 1;
    Attribute& kept = attributeList_.emplace_back(Attribute{attribute, value, std::string::npos});
    if (decoded) {
      decode(value, Mode::Attribute, text_);
      kept.decodedAt = decodedValues_.size();
      decodedValues_.append(text_);
      decodedValues_ += '\0';
      kept.decodedLength = text_.size();
    }
  }
  // Names and values are handed over where they stand, each ended in place
  // by a NUL over the '=' (or space) after a name and the closing quote of a
  // value: the tag is not read again. Decoded values stand apart.
  char* const bytes = buffer_.data();
  for (Attribute& attribute : attributeList_) {
    bytes[attribute.name.data() + attribute.name.size() - bytes] = '\0';
    if (attribute.decodedAt == std::string::npos) {
      bytes[attribute.value.data() + attribute.value.size() - bytes] = '\0';
    } else {
      attribute.value =
          std::string_view(decodedValues_.data() + attribute.decodedAt, attribute.decodedLength);
    }
  }
  rootSeen_ = true;
  if (names_ == XmlNames::Namespaced) return startNamespaced(name, empty);
  attributes_.clear();
  for (const Attribute& attribute : attributeList_) {
    attributes_.push_back(attribute.name.data());
    attributes_.push_back(attribute.value.data());
  }
  attributes_.push_back(nullptr);
  enter(name);
  const std::string_view local = localOf(name);
  handler_.startElement(local, attributes_.data());
  if (empty) {
    handler_.endElement(local);
    leave();
  }
}

bool xmlIsUtf8(std::string_view head) {
  if (head.size() >= 2 && (head[0] == '\0' || head[1] == '\0')) return false;
  if (head.substr(0, 2) == "\xFE\xFF" || head.substr(0, 2) == "\xFF\xFE") return false;
  if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    head.remove_prefix(kByteOrderMark.size());
  if (head.substr(0, 5) != "<?xml") return true;
  const std::size_t end = head.find("?>");
  if (end == std::string_view::npos) return false;
  const std::string_view declaration = head.substr(0, end);
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  at += 8;
  while (at < declaration.size() && (isSpace(declaration[at]) || declaration[at] == '=')) ++at;
  if (at >= declaration.size()) return false;
  const char quote = declaration[at];
  const std::size_t close = declaration.find(quote, at + 1);
  if (close == std::string_view::npos) return false;
  std::string encoding(declaration.substr(at + 1, close - at - 1));
  for (char& c : encoding) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return encoding == "utf-8";
}

}  // namespace gt::sheet
