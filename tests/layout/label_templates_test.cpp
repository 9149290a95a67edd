/*
 * Turns label-sheet templates given as XML into pages of label boxes in millimetres, and checks
 * both the boxes and the errors. ReadTemplates parses the text, asks a lookup for named paper
 * sizes and returns a list; ResolveEquivalents then completes the entries that only point at
 * another template, and LayoutProblem judges a finished page. A strict read, the default, throws
 * std::invalid_argument at a bad template, while a lenient one drops it and can report why. The
 * XML is passed as a string, so names such as f.xml serve only to be quoted in messages.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "label_templates.h"
#include "lengths.h"
#include "xml_elements.h"

namespace {

using qrlayout::ReadTemplates;
using qrlayout::TLabelTemplate;

// The paper lookup handed to ReadTemplates. An empty result means the name is unknown, which the
// reader turns into an error, as for size='Z9' below.
std::optional<qrlayout::TPaperSize> Paper(std::string_view id) {
  return qrlayout::PaperSize(id);
}

TEST(Lengths, EveryUnitOfTheTemplatesInMillimetres) {
  // A number without a unit counts as points, 72 to the inch, so "72" is 25.4 mm. A pc is 12
  // points, about 4.233 mm. A space before the unit and an exponent are both accepted.
  const std::pair<const char*, double> cases[] = {
      {"3.2mm", 3.2},
      {"0.125in", 3.175},
      {"72", 25.4},
      {"0 pt", 0},
      {"1cm", 10},
      {"1pc", 12 * 25.4 / 72},
      {"3.93386e-16pt", 3.93386e-16 * 25.4 / 72},
  };
  for (const auto& [text, mm] : cases)
    EXPECT_NEAR(*qrlayout::LengthMm(text), mm, 1e-12) << text;
  // The whole text must be one length: a unit alone, nothing at all or text after the unit gives
  // no value. 1e400 does not fit a double and is refused too, rather than read as infinity.
  for (const char* bad : {"in", "", "3.2 mm mm", "1e400", "abc"})
    EXPECT_FALSE(qrlayout::LengthMm(bad).has_value()) << bad;
}

// T-2 lists its lower layout (y0 50mm) before its upper one (y0 10mm), so the fill order has to
// come from the positions and not from the file. T-2B borrows from T-2, LOST points at nothing,
// and R-1 brings its own page size.
constexpr const char* Templates = R"(<?xml version="1.0"?>
<!-- two layouts, an equivalent part, a round label -->
<Glabels-templates>
  <Template brand="Acme" part="T-2" size="A4" _description="Two &amp; two">
    <Meta category="label"/>
    <Label-rectangle id="0" width="100mm" height="1in" round="2mm">
      <Markup-margin size="5"/>
      <Layout nx="2" ny="1" x0="5mm" y0="50mm" dx="100mm" dy="0"/>
      <Layout nx="2" ny="1" x0="5mm" y0="10mm" dx="100mm" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="T-2B" equiv="T-2"/>
  <Template brand="Acme" part="LOST" equiv="NOWHERE"/>
  <Template brand="Acme" part="R-1" size="Other" width="60mm" height="60mm">
    <Label-round id="0" radius="25mm"><Layout nx="1" ny="1" x0="5mm" y0="5mm"/></Label-round>
  </Template>
</Glabels-templates>
)";

TEST(LabelTemplates, ReadWithUnitsLayoutsInFillOrderAndEquivalents) {
  std::vector<TLabelTemplate> templates = ReadTemplates(Templates, "acme.xml", Paper);
  ASSERT_EQ(templates.size(), 4u);
  // Works on the list in place: LOST goes, so R-1 moves from index 3 to 2 while T-2B stays at 1.
  qrlayout::ResolveEquivalents(templates);
  ASSERT_EQ(templates.size(), 3u) << "an equivalent of nothing is left out";

  // References into the list are taken only after ResolveEquivalents, because removing an element
  // can invalidate earlier ones.
  const qrlayout::TSheetLayout& t2 = templates[0].Layout;
  EXPECT_EQ(t2.Name, "Acme T-2");
  EXPECT_EQ(t2.Description, "Two & two");
  EXPECT_DOUBLE_EQ(t2.PageWidth, 210);
  // The margin has no unit in the XML, so its 5 points become about 1.76 mm.
  EXPECT_NEAR(t2.Margin, 5 * 25.4 / 72, 1e-12);
  ASSERT_EQ(t2.Cells.size(), 4u);
  // The second layout is higher on the page, so its labels come first.
  EXPECT_EQ(t2.Cells[0].Box, (qrlayout::TRectMm{5, 10, 100, 25.4}));
  // The second column starts at x0 + dx = 5 + 100 = 105 mm; the height of 1in is 25.4 mm.
  EXPECT_EQ(t2.Cells[1].Box, (qrlayout::TRectMm{105, 10, 100, 25.4}));
  EXPECT_EQ(t2.Cells[2].Box, (qrlayout::TRectMm{5, 50, 100, 25.4}));
  EXPECT_DOUBLE_EQ(t2.Cells[0].Radius, 2);

  // A template is matched by brand and part together, without regard to case or to the doubled
  // space.
  EXPECT_TRUE(qrlayout::NamesTemplate("acme  t-2b", templates[1]));
  // An equivalent takes over the cells but keeps its own part in its name.
  EXPECT_EQ(templates[1].Layout.Cells, t2.Cells);
  EXPECT_EQ(templates[1].Layout.Name, "Acme T-2B");

  const qrlayout::TSheetLayout& round = templates[2].Layout;
  EXPECT_EQ(round.Cells[0].Shape, qrlayout::TCellShape::Ellipse);
  // x0 and y0 place the corner of the box around the circle, not its centre: a radius of 25 mm
  // gives a box of 50 x 50 at (5, 5).
  EXPECT_EQ(round.Cells[0].Box, (qrlayout::TRectMm{5, 5, 50, 50}));
  EXPECT_DOUBLE_EQ(round.PageHeight, 60);
}

TEST(LabelTemplates, BrokenFilesAreRefusedWithTheirLine) {
  // Each message is only a part of the expected error, so a case may leave out the file and line.
  // In the count case the first layout gives 100 x 100 = 10000 labels, which is just allowed, and
  // the one label of the second layout goes over.
  const std::pair<const char*, const char*> cases[] = {
      {"<a><b></a>", "f.xml: line 1: </a> closes <b>"},
      {"<a>\n<b x=1/></a>", "f.xml: line 2: an attribute value without quotes"},
      {"<a x='1' x='2'/>", "the attribute x is given twice"},
      {"<a x='&nbsp;'/>", "an unknown entity '&nbsp;'"},
      {"<a>\n<!-- open\n", "a comment that is not closed"},
      {"<a/><b/>", "a second root element <b>"},
      {"", "no element"},
      {"<a>\n<b>\n", "the element <b> (line 2) is not closed"},
      {"<T><Template brand='A' part='1' size='Z9'/></T>",
       "the paper size 'Z9' of A 1 is not known"},
      {"<T><Template part='1' size='A4'/></T>", "<Template> has no brand"},
      {"<T><Template brand='A' part='1' size='A4'/></T>", "the template A 1 has no label"},
      {"<T><Template brand='A' part='1' size='A4'><Label-rectangle id='0' width='1in' "
       "height='2in'/></Template></T>",
       "<Label-rectangle> of A 1 has no <Layout>"},
      {"<T><Template brand='A' part='1' size='A4'><Label-rectangle id='0' width='wide' "
       "height='2in'><Layout nx='1' ny='1'/></Label-rectangle></Template></T>",
       "the width of <Label-rectangle> is not a length: 'wide'"},
      {"<T><Template brand='A' part='1' size='A4'><Label-round id='0' radius='1in'><Layout "
       "nx='0' ny='1'/></Label-round></Template></T>",
       "the nx of <Layout> is not a count: '0'"},
      {"<T><Template brand='A' part='1' size='A4'><Label-round id='0' radius='1in'><Layout "
       "nx='100' ny='100'/><Layout nx='1' ny='1'/></Label-round></Template></T>",
       "the template A 1 has more than 10000 labels"},
      // What the reader met, by name: declarations are never read.
      {"<?xml version='1.0'?>\n<!DOCTYPE T [<!ENTITY a 'b'>]>\n<T/>",
       "f.xml: line 2: a DOCTYPE with declarations of its own (such as <!ENTITY>)"},
      {"<T>\n<!ENTITY a SYSTEM 'file:///etc/passwd'></T>",
       "f.xml: line 2: a declaration <!ENTITY> outside a DOCTYPE"},
      {"<!DOCTYPE T", "a DOCTYPE that is not closed"},
  };
  for (const auto& [xml, message] : cases) {
    try {
      ReadTemplates(xml, "f.xml", Paper);
      // Reached only when nothing was thrown. An exception of another type leaves the loop and
      // fails the test without trying the remaining cases.
      ADD_FAILURE() << xml << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << xml << ": " << e.what();
    }
  }
}

// The installed collection has a template with round="in": read leniently,
// that template alone is left out.
TEST(LabelTemplates, ALenientReadLeavesOutOnlyTheBrokenTemplate) {
  // The broken template stands first, so finding the good one shows that reading goes on after a
  // drop.
  const char* xml = "<T><Template brand='A' part='bad' size='A4'><Label-rectangle id='0' "
                    "width='1in' height='1in' round='in'><Layout nx='1' ny='1'/>"
                    "</Label-rectangle></Template><Template brand='A' part='good' size='A4'>"
                    "<Label-rectangle id='0' width='1in' height='1in'><Layout nx='2' ny='1' "
                    "dx='1in'/></Label-rectangle></Template></T>";
  const std::vector<TLabelTemplate> read =
      ReadTemplates(xml, "f.xml", Paper, qrlayout::TTemplateCheck::Lenient);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Part, "good");
  EXPECT_EQ(read[0].Layout.Cells.size(), 2u);
  EXPECT_THROW(ReadTemplates(xml, "f.xml", Paper), std::invalid_argument);
  // What was left out, and why, for the user's own files.
  std::vector<qrlayout::TDroppedTemplate> dropped;
  ReadTemplates(xml, "f.xml", Paper, qrlayout::TTemplateCheck::Lenient, &dropped);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].Brand + " " + dropped[0].Part, "A bad");
  // rfind from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(
      dropped[0].Why.rfind("f.xml: line 1: the round of <Label-rectangle> is not a length", 0), 0u)
      << dropped[0].Why;
}

// A page is bounded before anything is drawn on it, both ways; a DOCTYPE
// that only names the root is fine.
TEST(LabelTemplates, PagesLargerThanAPdfPageOrTinyAreRefused) {
  // Only the width varies; the height stays at a valid 100 mm, so any problem found comes from the
  // width.
  const auto sheet = [](const char* width) {
    return std::string("<!DOCTYPE T>\n<T><Template brand='A' part='1' size='Other' width='") +
           width +
           "' height='100mm'><Label-rectangle id='0' width='10mm' height='10mm'>"
           "<Layout nx='1' ny='1'/></Label-rectangle></Template></T>";
  };
  // Reading accepts even an absurd page size. It is LayoutProblem that refuses it, so a caller has
  // to ask before drawing.
  const std::vector<TLabelTemplate> huge = ReadTemplates(sheet("1e300mm"), "f.xml", Paper);
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(qrlayout::LayoutProblem(huge[0].Layout),
            "the page of 1e+300 x 100.00 mm is larger than 5080.00 mm (200 inches) a side, the "
            "most a PDF page holds");
  const std::vector<TLabelTemplate> tiny = ReadTemplates(sheet("1e-300mm"), "f.xml", Paper);
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_EQ(qrlayout::LayoutProblem(tiny[0].Layout),
            "the page of 1e-300 x 100.00 mm is smaller than 1.00 mm a side");
  // The limit itself is allowed: 200 inches x 25.4 = 5080 mm, and no value means no problem.
  const std::vector<TLabelTemplate> largest = ReadTemplates(sheet("5080mm"), "f.xml", Paper);
  ASSERT_EQ(largest.size(), 1u);
  EXPECT_EQ(qrlayout::LayoutProblem(largest[0].Layout), std::nullopt);
}

} // namespace
