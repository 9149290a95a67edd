// Label sheet templates in gLabels' XML format: a <Template> for each
// product (brand, part, paper) holding one label shape, its markup margin
// and one or more <Layout nx ny x0 y0 dx dy> grids. Lengths carry their
// units; a template may be "equiv" to another part of its brand.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper_sizes.h"
#include "sheet_layout.h"

namespace qrlayout {

struct TLabelTemplate {
  std::string Brand, Part;
  std::string Equiv;   // the part of the same brand whose sheet this is, or empty
  std::string Source;  // "FILE line N", for messages
  TSheetLayout Layout; // Name "Brand Part"; no cells while Equiv is unresolved
};

// Paper ids of the templates ("A4", "US-Letter") to sizes; nothing for an
// unknown id.
using TPaperLookup = std::function<std::optional<TPaperSize>(std::string_view id)>;

// Strict for a file the user names: any template that is not complete is
// an error. Lenient for the installed collection, where a template with a
// value that is not a length (round="in") is left out and the others read.
enum class TTemplateCheck { Strict, Lenient };

// A template a lenient reading left out, and why: "SOURCE: line N: what is
// wrong".
struct TDroppedTemplate {
  std::string Brand, Part;
  std::string Why;
};

// The templates of one file's text; source names the file in messages.
// Throws std::invalid_argument "SOURCE: line N: what is wrong" for text that
// is not well-formed XML or (when strict) a template that is not complete.
// A lenient reading adds the templates it leaves out to dropped, if given.
std::vector<TLabelTemplate> ReadTemplates(std::string_view xml, const std::string& source,
                                          const TPaperLookup& paper,
                                          TTemplateCheck check = TTemplateCheck::Strict,
                                          std::vector<TDroppedTemplate>* dropped = nullptr);

// Paper sizes as the template package lists them (<Paper-size id width
// height>); throws std::invalid_argument like ReadTemplates.
std::vector<std::pair<std::string, TPaperSize>> ReadPaperSizes(std::string_view xml,
                                                               const std::string& source);

// Gives each template that is equiv to another the other's sheet; those
// whose equivalent is not among them are dropped.
void ResolveEquivalents(std::vector<TLabelTemplate>& templates);

// Whether name names the template: "Brand Part", without case, with any
// run of spaces as one.
bool NamesTemplate(std::string_view name, const TLabelTemplate& t);

} // namespace qrlayout
