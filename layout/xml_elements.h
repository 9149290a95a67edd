// The elements of an XML file and their attributes, read in order: enough
// for data files made of empty and nested elements (label templates), with
// no DTD, namespaces or mixed text. Comments, the declaration, a DOCTYPE and
// character data are passed over; entities in attribute values are decoded.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrlayout {

struct TXmlElement {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  int Line = 0;  // where the element starts, from 1
  int Depth = 0; // 0 for the root

  // The attribute's value, or nullptr when the element has none of that name.
  const std::string* Attribute(std::string_view name) const;
};

struct TXmlHandlers {
  std::function<void(const TXmlElement&)> Open;
  std::function<void(const TXmlElement&)> Close; // the element as it was opened
};

// Throws std::invalid_argument "line N: what is wrong" for text that is not
// well-formed: an element not closed or closed by another name, an attribute
// without a quoted value or given twice, an unknown entity, a comment not
// closed, no root element or text after it.
void ReadXmlElements(std::string_view text, const TXmlHandlers& handlers);

} // namespace qrlayout
