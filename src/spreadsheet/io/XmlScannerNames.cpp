// The namespaced names of the XML scanner: each element's declarations
// bound while it is open, and element and attribute names expanded as expat
// expands them.

#include <string>
#include <string_view>

#include "spreadsheet/io/XmlScanner.h"

namespace gt::sheet {

void XmlScanner::startNamespaced(std::string_view name, bool empty) {
  const std::size_t before = bindings_.size();
  for (const Attribute& attribute : attributeList_) {
    if (attribute.name == "xmlns") {
      bind("", attribute.value);
    } else if (attribute.name.substr(0, 6) == "xmlns:") {
      bind(attribute.name.substr(6), attribute.value);
    }
  }
  forgetNamesIfStale();
  // Names expanded from the cache; values where the attributes were read.
  attributes_.clear();
  for (const Attribute& attribute : attributeList_) {
    if (attribute.name == "xmlns" || attribute.name.substr(0, 6) == "xmlns:") continue;
    attributes_.push_back(expanded(attribute.name, true).c_str());
    attributes_.push_back(attribute.value.data());
  }
  attributes_.push_back(nullptr);
  const std::string& element = expanded(name, false);
  enter(name);
  bindingsBefore_.push_back(before);
  handler_.startElement(element, attributes_.data());
  if (empty) {
    handler_.endElement(element);
    unbindTo(bindingsBefore_.back());
    bindingsBefore_.pop_back();
    leave();
  }
}

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

}  // namespace

const std::string& XmlScanner::expanded(std::string_view name, bool attribute) {
  auto& names = attribute ? attributeNames_ : elementNames_;
  if (const auto found = names.find(name); found != names.end()) return found->second;
  std::string made;
  expand(name, attribute, made);
  return names.emplace(std::string(name), std::move(made)).first->second;
}

void XmlScanner::forgetNamesIfStale() {
  // A document of ever new names must not grow the cache without end.
  constexpr std::size_t kMostNames = 1024;
  if (namesFor_ == bindingsChanged_ && elementNames_.size() + attributeNames_.size() <= kMostNames)
    return;
  elementNames_.clear();
  attributeNames_.clear();
  namesFor_ = bindingsChanged_;
}

void XmlScanner::unbindTo(std::size_t count) {
  if (bindings_.size() == count) return;
  bindings_.resize(count);
  ++bindingsChanged_;
}

void XmlScanner::bind(std::string_view prefix, std::string_view uri) {
  if (prefix == "xmlns" || uri == kXmlnsNamespace)
    fail("reserved prefix (xmlns) must not be declared or undeclared");
  if ((prefix == "xml") != (uri == kXmlNamespace))
    fail("reserved prefix (xml) must not be undeclared or bound to another namespace name");
  if (!prefix.empty() && uri.empty()) fail("cannot undeclare a prefix");
  if (prefix.find(':') != std::string_view::npos) fail("not well-formed (invalid token)");
  bindings_.emplace_back(prefix, uri);
  ++bindingsChanged_;
}

void XmlScanner::expand(std::string_view name, bool attribute, std::string& out) const {
  const std::size_t colon = name.find(':');
  std::string_view prefix;
  std::string_view local = name;
  if (colon != std::string_view::npos) {
    prefix = name.substr(0, colon);
    local = name.substr(colon + 1);
    if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos)
      fail("not well-formed (invalid token)");
  } else if (attribute) {
    out.append(name);
    return;
  }
  std::string_view uri;
  bool bound = prefix == "xml";
  if (bound) uri = kXmlNamespace;
  // A document declares its prefixes once and uses a few of them on every
  // element: those looked up are kept until the bindings change.
  if (resolvedFor_ != bindingsChanged_) {
    resolved_.clear();
    resolvedFor_ = bindingsChanged_;
  }
  for (const auto& [known, knownUri] : resolved_) {
    if (!bound && known == prefix) {
      uri = knownUri;
      bound = true;
    }
  }
  for (auto binding = bindings_.rbegin(); !bound && binding != bindings_.rend(); ++binding) {
    if (binding->first == prefix) {
      uri = binding->second;
      bound = true;
      resolved_.emplace_back(prefix, uri);
    }
  }
  if (!bound && !prefix.empty()) fail("unbound prefix");
  if (!uri.empty()) {
    out.append(uri);
    out += kNamespaceSeparator;
  }
  out.append(local);
}

}  // namespace gt::sheet
