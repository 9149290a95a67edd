/*
 * Turns the text of a template file into sheet layouts with their cells placed. The XML reader
 * calls back at each start and end tag: a start tag sets up the current template, its label shape
 * or a grid of cells, and an end tag checks what was gathered and moves a finished template to the
 * result. Errors travel as std::invalid_argument, which a lenient reading catches around a single
 * event. A template that names an equivalent has no page size of its own here, so
 * ResolveEquivalents must run over the list before its sheet can be used.
 */
#include "label_templates.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "lengths.h"
#include "xml_elements.h"

namespace qrlayout {
namespace {

// The line is that of the element's start tag, even when the error is found at its end tag.
[[noreturn]] void Fail(const std::string& source, const TXmlElement& at, const std::string& why) {
  throw std::invalid_argument(source + ": line " + std::to_string(at.Line) + ": " + why);
}

// The result refers into the element's attributes, so it lives no longer than e. An attribute that
// is present but empty passes.
const std::string& Required(const std::string& source, const TXmlElement& e,
                            std::string_view name) {
  const std::string* value = e.Attribute(name);
  if (value == nullptr)
    Fail(source, e, "<" + e.Name + "> has no " + std::string(name));
  return *value;
}

// The fallback stands in for a missing attribute only; one that is present but does not parse, or
// is negative, still fails.
double Length(const std::string& source, const TXmlElement& e, std::string_view name,
              std::optional<double> fallback = std::nullopt) {
  const std::string* value = e.Attribute(name);
  if (value == nullptr && fallback)
    return *fallback;
  // Required throws when the attribute is missing, so value is not null in the message below.
  const std::optional<double> mm = LengthMm(Required(source, e, name));
  if (!mm || *mm < 0)
    Fail(source, e,
         "the " + std::string(name) + " of <" + e.Name + "> is not a length: '" + *value + "'");
  return *mm;
}

int Count(const std::string& source, const TXmlElement& e, std::string_view name) {
  const std::string& text = Required(source, e, name);
  const std::optional<double> value = Decimal(text);
  // The range is tested first because converting a double too large for int is undefined. "2.5"
  // fails the last test, as 2.5 != 2, while "3.0" passes as 3.
  if (!value || *value < 1 || *value > 1000 || *value != int(*value))
    Fail(source, e, "the " + std::string(name) + " of <Layout> is not a count: '" + text + "'");
  return int(*value);
}

std::string Text(const TXmlElement& e, std::string_view name) {
  const std::string* value = e.Attribute(name);
  return value == nullptr ? "" : *value;
}

// The shape of one label, as its element gives it.
TLabelCell Cell(const std::string& source, const TXmlElement& e) {
  // Only the size of Box counts here: AddGrid gives each copy its own X and Y.
  TLabelCell cell;
  if (e.Name == "Label-rectangle") {
    cell.Box = {0, 0, Length(source, e, "width"), Length(source, e, "height")};
    cell.Radius = Length(source, e, "round", 0.0);
  } else if (e.Name == "Label-round") {
    const double r = Length(source, e, "radius");
    cell = {{0, 0, 2 * r, 2 * r}, 0, TCellShape::Ellipse};
  } else if (e.Name == "Label-ellipse") {
    cell = {
        {0, 0, Length(source, e, "width"), Length(source, e, "height")}, 0, TCellShape::Ellipse};
  } else { // Label-cd: a disc, cut straight where a width or height is given
    const double r = Length(source, e, "radius");
    // Width and height fall back to the diameter separately: radius 58mm with width 100mm gives a
    // box of 100 x 116 mm.
    cell = {{0, 0, Length(source, e, "width", 2 * r), Length(source, e, "height", 2 * r)},
            0,
            TCellShape::Ellipse,
            Length(source, e, "hole")};
  }
  return cell;
}

bool IsLabel(const std::string& name) {
  return name == "Label-rectangle" || name == "Label-round" || name == "Label-ellipse" ||
         name == "Label-cd";
}

// Builds the templates as the elements come.
class TTemplateReader {
public:
  // Keeps references to source and paper, so both must outlive the reader; dropped may be null.
  TTemplateReader(const std::string& source, const TPaperLookup& paper, TTemplateCheck check,
                  std::vector<TDroppedTemplate>* dropped)
      : FSource(source), FPaper(paper), FCheck(check), FDropped(dropped) {}

  void Open(const TXmlElement& e) {
    if (FBroken)
      return;
    Guarded([&] { OpenElement(e); });
  }

  void Close(const TXmlElement& e) {
    // Events are ignored while FBroken is set; the end tag of a Template clears it and discards
    // the half-built template.
    if (FBroken) {
      if (e.Name == "Template") {
        FCurrent.reset();
        FBroken = false;
      }
      return;
    }
    Guarded([&] { CloseElement(e); });
  }

  // Moves the list out, so call it once, after the last event.
  std::vector<TLabelTemplate> Take() { return std::move(FTemplates); }

private:
  // A lenient reader drops the template an error is in and reads on.
  template <typename Step> void Guarded(Step step) {
    try {
      step();
    } catch (const std::invalid_argument& e) {
      // Without a current template there is no brand or part to record, so the error reaches the
      // caller even in a lenient reading.
      if (FCheck == TTemplateCheck::Strict || !FCurrent)
        throw;
      if (FDropped != nullptr)
        FDropped->push_back({FCurrent->Brand, FCurrent->Part, e.what()});
      FBroken = true;
      FInLabel = false;
    }
  }

  void OpenElement(const TXmlElement& e) {
    // Elements are matched by name and state, not by depth, and other names are ignored. A margin
    // or grid counts only between a label's start and end tags.
    if (e.Name == "Template")
      StartTemplate(e);
    else if (FCurrent && IsLabel(e.Name))
      StartLabel(e);
    else if (FCurrent && FInLabel && e.Name == "Markup-margin")
      FCurrent->Layout.Margin = Length(FSource, e, "size");
    else if (FCurrent && FInLabel && e.Name == "Layout")
      AddLayout(e);
  }

  void CloseElement(const TXmlElement& e) {
    if (IsLabel(e.Name) && FCurrent) {
      // An empty element gets its end event right after its start, so a label written as
      // <Label-round .../> fails here.
      if (FCurrent->Layout.Cells.empty())
        Fail(FSource, e, "<" + e.Name + "> of " + FCurrent->Layout.Name + " has no <Layout>");
      FInLabel = false;
    }
    if (e.Name == "Template" && FCurrent) {
      // A template with an equivalent may lack a label, since its sheet is copied later.
      if (FCurrent->Equiv.empty() && !FLabelSeen)
        Fail(FSource, e, "the template " + FCurrent->Layout.Name + " has no label");
      // Grids are appended one after another, so only sorting the whole sheet puts their cells in
      // filling order.
      SortInFillOrder(FCurrent->Layout);
      FTemplates.push_back(std::move(*FCurrent));
      FCurrent.reset();
    }
  }

  void StartTemplate(const TXmlElement& e) {
    // Built aside and moved into FCurrent last, so a missing attribute throws before FCurrent
    // changes.
    TLabelTemplate t;
    t.Brand = Required(FSource, e, "brand");
    t.Part = Required(FSource, e, "part");
    t.Equiv = Text(e, "equiv");
    t.Source = FSource + " line " + std::to_string(e.Line);
    t.Layout.Name = t.Brand + " " + t.Part;
    // When both are given, _description wins, even if it is empty.
    t.Layout.Description =
        e.Attribute("_description") ? Text(e, "_description") : Text(e, "description");
    if (t.Equiv.empty())
      SetPaper(e, t.Layout);
    FCurrent = std::move(t);
    FLabelSeen = false;
  }

  void SetPaper(const TXmlElement& e, TSheetLayout& layout) {
    const std::string& size = Required(FSource, e, "size");
    // These two ids carry no size, so the template must give width and height itself.
    if (size == "Other" || size == "roll") {
      layout.PageWidth = Length(FSource, e, "width");
      layout.PageHeight = Length(FSource, e, "height");
      return;
    }
    const std::optional<TPaperSize> paper = FPaper(size);
    if (!paper)
      Fail(FSource, e, "the paper size '" + size + "' of " + layout.Name + " is not known");
    layout.PageWidth = paper->Width;
    layout.PageHeight = paper->Height;
  }

  // Refused before its cells are made when it would pass the most labels a sheet has.
  void AddLayout(const TXmlElement& e) {
    // Missing offsets and steps are 0, which suits a single column or row: nx=1 needs no dx. With
    // nx=3 and ny=8 the grid adds 24 cells.
    const TGrid grid{Count(FSource, e, "nx"),       Count(FSource, e, "ny"),
                     Length(FSource, e, "x0", 0.0), Length(FSource, e, "y0", 0.0),
                     Length(FSource, e, "dx", 0.0), Length(FSource, e, "dy", 0.0)};
    // Each count may be 1000, so one grid could ask for 1000000 cells. Cells of the template's
    // earlier grids count too.
    if (FCurrent->Layout.Cells.size() + std::size_t(grid.Columns) * std::size_t(grid.Rows) >
        MaxSheetLabels)
      Fail(FSource, e,
           "the template " + FCurrent->Layout.Name + " has more than " +
               std::to_string(MaxSheetLabels) + " labels");
    AddGrid(FCurrent->Layout, FCell, grid);
  }

  void StartLabel(const TXmlElement& e) {
    // The margin is held once for the whole layout, so it could not differ between two labels.
    if (FLabelSeen)
      Fail(FSource, e, "the template " + FCurrent->Layout.Name + " has a second label");
    FCell = Cell(FSource, e);
    FInLabel = FLabelSeen = true;
  }

  const std::string& FSource;
  const TPaperLookup& FPaper;
  TTemplateCheck FCheck;
  std::vector<TDroppedTemplate>* FDropped;
  bool FBroken = false; // the current template is left out
  std::optional<TLabelTemplate> FCurrent;
  TLabelCell FCell;
  bool FInLabel = false, FLabelSeen = false;
  std::vector<TLabelTemplate> FTemplates;
};

// Gives lower case with single spaces and none at the ends: "  Avery  L7163 " becomes "avery
// l7163". Trailing spaces only set the flag, and no later character writes them out.
std::string Folded(std::string_view text) {
  std::string out;
  bool space = true; // drops leading spaces
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      space = true;
      continue;
    }
    if (space && !out.empty())
      out += ' ';
    space = false;
    // tolower is undefined for a negative char, hence the cast.
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

} // namespace

std::vector<TLabelTemplate> ReadTemplates(std::string_view xml, const std::string& source,
                                          const TPaperLookup& paper, TTemplateCheck check,
                                          std::vector<TDroppedTemplate>* dropped) {
  TTemplateReader reader(source, paper, check, dropped);
  try {
    ReadXmlElements(xml, {[&](const TXmlElement& e) { reader.Open(e); },
                          [&](const TXmlElement& e) { reader.Close(e); }});
  } catch (const std::invalid_argument& e) {
    // Messages from the handlers already begin with source; those of the XML reader begin with
    // "line N" and get it here.
    const std::string what = e.what();
    throw std::invalid_argument(what.starts_with(source) ? what : source + ": " + what);
  }
  return reader.Take();
}

std::vector<std::pair<std::string, TPaperSize>> ReadPaperSizes(std::string_view xml,
                                                               const std::string& source) {
  std::vector<std::pair<std::string, TPaperSize>> sizes;
  try {
    // Entries keep the file's order, and repeated ids stay. A single bad entry fails the whole
    // reading.
    ReadXmlElements(xml, {[&](const TXmlElement& e) {
                            if (e.Name == "Paper-size")
                              sizes.emplace_back(Required(source, e, "id"),
                                                 TPaperSize{Length(source, e, "width"),
                                                            Length(source, e, "height")});
                          },
                          nullptr});
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    throw std::invalid_argument(what.starts_with(source) ? what : source + ": " + what);
  }
  return sizes;
}

void ResolveEquivalents(std::vector<TLabelTemplate>& templates) {
  // Indexes of the templates with a sheet of their own. emplace keeps the first of two with the
  // same key. A template that is itself an equivalent is not entered, so chains are not followed.
  std::map<std::pair<std::string, std::string>, std::size_t> whole;
  for (std::size_t i = 0; i < templates.size(); ++i) {
    if (templates[i].Equiv.empty())
      whole.emplace(std::pair(Folded(templates[i].Brand), Folded(templates[i].Part)), i);
  }
  // An equivalent is always a whole template, so none changes while read.
  for (TLabelTemplate& t : templates) {
    if (t.Equiv.empty())
      continue;
    const auto it = whole.find({Folded(t.Brand), Folded(t.Equiv)});
    if (it == whole.end())
      continue;
    // The copy overwrites the whole layout, so the name and description are saved first.
    const std::string name = t.Layout.Name, description = t.Layout.Description;
    t.Layout = templates[it->second].Layout;
    t.Layout.Name = name;
    if (!description.empty())
      t.Layout.Description = description;
  }
  // Erased only after the loop, because erasing earlier would shift the indexes held in the map.
  std::erase_if(templates, [](const TLabelTemplate& t) { return t.Layout.Cells.empty(); });
}

bool NamesTemplate(std::string_view name, const TLabelTemplate& t) {
  return Folded(name) == Folded(t.Brand + " " + t.Part);
}

} // namespace qrlayout
