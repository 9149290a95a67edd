// Label sheets as a user prints them: the PDF's page size from pdfinfo,
// every symbol found in a 300-dpi rendering (pdftoppm) and decoded by
// zxing-cpp, its centre inside its label and its modules the size asked
// for; captions found by pdftotext -bbox inside their labels.
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli_test_support.h"
#include "shell_command.h"
#include "template_catalog.h"

namespace {

using qrclitest::RunInProcess;
using qrclitest::TRun;

constexpr double Dpi = 300;
constexpr double PxPerMm = Dpi / 25.4;
constexpr double PtPerMm = 72 / 25.4;

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = path.string();
  quoted.insert(quoted.begin(), '\'');
  quoted.push_back('\'');
  return quoted;
}

struct TPageSize {
  double Width = 0, Height = 0; // points
};

TPageSize PageSize(const std::filesystem::path& pdf, int* pages = nullptr) {
  const qrtest::TCommandOutput info = qrtest::CommandOutput("pdfinfo " + Quoted(pdf));
  EXPECT_TRUE(info.Ok);
  std::smatch m;
  TPageSize size;
  if (std::regex_search(info.Out, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")))
    size = {std::stod(m[1]), std::stod(m[2])};
  if (pages != nullptr && std::regex_search(info.Out, m, std::regex(R"(Pages:\s+(\d+))")))
    *pages = std::stoi(m[1]);
  return size;
}

struct TGrey {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height &&
           Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)] < 128;
  }
};

// One page of the PDF rendered grey at 300 dpi.
TGrey Render(const std::filesystem::path& pdf, int page, const qrtest::TTempDir& dir) {
  const std::filesystem::path base = dir / ("page" + std::to_string(page));
  const std::string command = "pdftoppm -r 300 -gray -singlefile -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " " + Quoted(pdf) + " " +
                              Quoted(base);
  EXPECT_EQ(qrtest::RunCommand(command), 0) << command;
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  TGrey grey;
  in >> magic >> grey.Width >> grey.Height >> maxValue;
  in.get();
  grey.Pixels.resize(std::size_t(grey.Width) * std::size_t(grey.Height));
  in.read(reinterpret_cast<char*>(grey.Pixels.data()), std::streamsize(grey.Pixels.size()));
  return grey;
}

// A symbol found on a page: its text and where its modules are, in millimetres.
struct TFound {
  std::string Text;
  double CentreX = 0, CentreY = 0;
  double Left = 0, Top = 0; // the top-left dark module's corner
  double ModuleMm = 0;
  std::string EcLevel;
};

// The exact box of the dark modules around zxing's corners: the finder
// patterns make its corners dark, so the box is the symbol's own.
TFound Measure(const TGrey& page, const ZXing::Result& result) {
  const auto& p = result.position();
  int x0 = page.Width, y0 = page.Height, x1 = 0, y1 = 0;
  for (const auto& corner : p) {
    x0 = std::min(x0, corner.x);
    y0 = std::min(y0, corner.y);
    x1 = std::max(x1, corner.x);
    y1 = std::max(y1, corner.y);
  }
  const int pad = (x1 - x0) / 20 + 2; // within the quiet zone
  int left = x1, top = y1, right = x0, bottom = y0;
  for (int y = y0 - pad; y <= y1 + pad; ++y) {
    for (int x = x0 - pad; x <= x1 + pad; ++x) {
      if (page.Dark(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  // The finder pattern's top edge is 7 modules; the side is 17 + 4v modules.
  int run = 0;
  while (page.Dark(left + run, top))
    ++run;
  const double width = right - left + 1;
  const double approxSide = width / (run / 7.0);
  const int version = std::max(1, int(std::lround((approxSide - 17) / 4)));
  TFound found;
  found.Text = result.text();
  found.ModuleMm = width / (17 + 4 * version) / PxPerMm;
  found.Left = left / PxPerMm;
  found.Top = top / PxPerMm;
  found.CentreX = (left + right + 1) / 2.0 / PxPerMm;
  found.CentreY = (top + bottom + 1) / 2.0 / PxPerMm;
  return found;
}

// A page's labels cut out of its rendering, each read on its own: a
// symbol is found only when it lies whole inside its label's rectangle
// (moved by dx, dy). Nothing for a label without a readable symbol.
std::vector<std::optional<TFound>> SymbolsByLabel(const std::filesystem::path& pdf, int page,
                                                  const qrtest::TTempDir& dir,
                                                  const qrlayout::TSheetLayout& sheet,
                                                  double dx = 0, double dy = 0) {
  const TGrey grey = Render(pdf, page, dir);
  std::vector<std::optional<TFound>> found;
  for (const qrlayout::TLabelCell& cell : sheet.Cells) {
    const int x0 = int(std::lround((cell.Box.X + dx) * PxPerMm));
    const int y0 = int(std::lround((cell.Box.Y + dy) * PxPerMm));
    const int w = std::min(int(cell.Box.Width * PxPerMm), grey.Width - x0);
    const int h = std::min(int(cell.Box.Height * PxPerMm), grey.Height - y0);
    TGrey crop{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), 255)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x0 + x >= 0 && y0 + y >= 0)
          crop.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
              grey.Pixels[std::size_t(y0 + y) * std::size_t(grey.Width) + std::size_t(x0 + x)];
      }
    }
    const ZXing::Result r = ZXing::ReadBarcode(
        ZXing::ImageView(crop.Pixels.data(), w, h, ZXing::ImageFormat::Lum),
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    if (!r.isValid()) {
      found.emplace_back();
      continue;
    }
    TFound f = Measure(crop, r);
    f.EcLevel = r.ecLevel();
    f.Left += x0 / PxPerMm, f.CentreX += x0 / PxPerMm;
    f.Top += y0 / PxPerMm, f.CentreY += y0 / PxPerMm;
    found.emplace_back(f);
  }
  return found;
}

// A word pdftotext found, in millimetres, and its height in points.
struct TWord {
  std::string Text;
  double Left, Top, Right, Bottom;
  double HeightPt;
};

std::vector<TWord> Words(const std::filesystem::path& pdf, int page) {
  const qrtest::TCommandOutput out =
      qrtest::CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " " + Quoted(pdf) + " -");
  EXPECT_TRUE(out.Ok);
  std::vector<TWord> words;
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(out.Out.begin(), out.Out.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const double l = std::stod(m[1]), t = std::stod(m[2]), r = std::stod(m[3]), b = std::stod(m[4]);
    words.push_back({m[5], l / PtPerMm, t / PtPerMm, r / PtPerMm, b / PtPerMm, b - t});
  }
  return words;
}

bool Inside(const qrlayout::TRectMm& box, double x, double y, double slack = 0) {
  return x >= box.X - slack && x <= box.Right() + slack && y >= box.Y - slack &&
         y <= box.Bottom() + slack;
}

qrlayout::TSheetLayout SheetNamed(const std::string& name, bool grid = false) {
  qrcli::TLabelOptions o;
  (grid ? o.Grid : o.Template) = name;
  return qrcli::SheetOf(o);
}

// A sheet of the user's own, in the template format.
constexpr const char* UserTemplate = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Workshop" part="BIN-6" size="Other" width="100mm" height="150mm"
            _description="Shelf bins">
    <Label-rectangle id="0" width="45mm" height="1.5in" round="3mm">
      <Markup-margin size="2mm"/>
      <Layout nx="2" ny="3" x0="4mm" y0="10mm" dx="50mm" dy="45mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

std::string Rows(int count, const std::string& prefix) {
  std::string csv = "text,comment\n";
  for (int i = 1; i <= count; ++i)
    csv += prefix + std::to_string(i) + ",Item " + std::to_string(i) + "\n";
  return csv;
}

struct TSheetCase {
  std::string Label;
  std::vector<std::string> SheetArgs; // --labels X or --labels-grid X
  double PageWidthPt, PageHeightPt;
};

class LabelSheets : public ::testing::TestWithParam<TSheetCase> {};

// Each sheet's first page: its size, and every row's symbol and caption in
// the label of its place in the fill order.
TEST_P(LabelSheets, EveryLabelHoldsItsRowsSymbolAndCaption) {
  const TSheetCase& c = GetParam();
  qrtest::TTempDir dir;
  std::vector<std::string> sheetArgs = c.SheetArgs;
  if (sheetArgs[1] == "USER") {
    std::ofstream(dir / "bins.xml") << UserTemplate;
    sheetArgs[1] = (dir / "bins.xml").string();
  }
  const bool grid = sheetArgs[0] == "--labels-grid";
  const qrlayout::TSheetLayout sheet = SheetNamed(sheetArgs[1], grid);
  const int count = int(std::min<std::size_t>(sheet.Cells.size(), 24));
  const std::string csv = Rows(count, "ID-");
  std::ofstream(dir / "rows.csv") << csv;
  const std::filesystem::path pdf = dir / "sheet.pdf";
  std::vector<std::string> args = {
      "--batch", (dir / "rows.csv").string(), "--batch-format", "csv", "-o", pdf.string()};
  args.insert(args.end(), sheetArgs.begin(), sheetArgs.end());
  const TRun run = RunInProcess(args);
  ASSERT_EQ(run.Exit, 0) << run.Err;

  const TPageSize size = PageSize(pdf);
  EXPECT_NEAR(size.Width, c.PageWidthPt, 0.5);
  EXPECT_NEAR(size.Height, c.PageHeightPt, 0.5);

  const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(pdf, 1, dir, sheet);
  const std::vector<TWord> words = Words(pdf, 1);
  for (int i = 0; i < count; ++i) {
    const qrlayout::TRectMm& box = sheet.Cells[std::size_t(i)].Box;
    const std::string text = "ID-" + std::to_string(i + 1);
    const std::optional<TFound>& symbol = symbols[std::size_t(i)];
    ASSERT_TRUE(symbol.has_value()) << text << " was not read in label " << i + 1;
    EXPECT_EQ(symbol->Text, text);
    // Centred in the label with its caption, the symbol is well inside it.
    EXPECT_TRUE(Inside(box, symbol->CentreX, symbol->CentreY))
        << text << " at " << symbol->CentreX << "," << symbol->CentreY;
    // The caption "Item N": its number word lies inside the same label.
    const std::string number = std::to_string(i + 1);
    const auto word = std::ranges::find_if(words, [&](const TWord& w) {
      return w.Text == number && Inside(box, (w.Left + w.Right) / 2, (w.Top + w.Bottom) / 2);
    });
    ASSERT_NE(word, words.end()) << "no caption " << number << " in its label";
    EXPECT_TRUE(Inside(box, word->Left, word->Top) && Inside(box, word->Right, word->Bottom));
    EXPECT_NEAR(word->HeightPt, 9, 1.5) << "the caption's size";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LabelSheets,
    ::testing::Values(TSheetCase{"builtin", {"--labels", "A4-24"}, 595.28, 841.89},
                      TSheetCase{"glabels", {"--labels", "Hisago ELM004"}, 595.28, 841.89},
                      TSheetCase{"equiv", {"--labels", "Avery L7163"}, 595.28, 841.89},
                      TSheetCase{"user", {"--labels", "USER"}, 283.46, 425.20},
                      TSheetCase{
                          "grid", {"--labels-grid", "A5 2x4 margins 6,8 gap 3,2"}, 419.53, 595.28}),
    [](const auto& p) { return p.param.Label; });

// --module-mm fixes the module; without it the module is the largest that
// fits, which for a wide label is the height's share.
TEST(LabelSheetsModules, ModulesAreTheSizeAskedForWithinOnePercent) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "MODULE-SIZE\n";
  for (const double mm : {0.5, 1.0}) {
    const std::filesystem::path pdf = dir / "m.pdf";
    const TRun run =
        RunInProcess({"--batch", (dir / "rows.txt").string(), "--labels", "Hisago ELM004",
                      "--module-mm", std::to_string(mm), "-o", pdf.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::optional<TFound> symbol =
        SymbolsByLabel(pdf, 1, dir, SheetNamed("Hisago ELM004"))[0];
    ASSERT_TRUE(symbol.has_value());
    EXPECT_EQ(symbol->Text, "MODULE-SIZE");
    EXPECT_NEAR(symbol->ModuleMm, mm, mm * 0.01);
  }
}

// --start leaves the first labels of the sheet empty; --offset-mm moves
// every symbol by exactly the offset; copies repeats a row in the labels
// that follow.
TEST(LabelSheetsPlacement, StartOffsetAndCopiesMoveAndRepeatExactly) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.csv") << "text,copies,comment\nFIRST,1,\nTWICE,2,\nLAST,,\n";
  const qrlayout::TSheetLayout sheet = SheetNamed("A4-21");
  auto make = [&](const std::string& name, std::vector<std::string> extra) {
    const std::filesystem::path pdf = dir / name;
    std::vector<std::string> args = {"--batch",
                                     (dir / "rows.csv").string(),
                                     "--batch-format",
                                     "csv",
                                     "--labels",
                                     "A4-21",
                                     "-o",
                                     pdf.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    return pdf;
  };
  const qrtest::TTempDir renders;
  const std::filesystem::path plain = make("plain.pdf", {"--start", "5"});

  // Labels 5 to 8 hold FIRST, TWICE, TWICE, LAST; the others are empty.
  const std::vector<std::optional<TFound>> a = SymbolsByLabel(plain, 1, renders, sheet);
  std::map<int, std::string> byLabel;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i])
      byLabel[int(i) + 1] = a[i]->Text;
  }
  const std::map<int, std::string> expected = {
      {5, "FIRST"}, {6, "TWICE"}, {7, "TWICE"}, {8, "LAST"}};
  EXPECT_EQ(byLabel, expected);

  // The same labels, cut out where the offset put them: a small offset and
  // a large one, which shows an offset scaled wrongly.
  const std::pair<double, double> offsets[] = {{1, -0.5}, {-4, 6.5}};
  for (const auto& [dx, dy] : offsets) {
    std::ostringstream offset;
    offset << dx << "," << dy;
    const std::filesystem::path moved =
        make("moved.pdf", {"--start", "5", "--offset-mm", offset.str()});
    const std::vector<std::optional<TFound>> b = SymbolsByLabel(moved, 1, renders, sheet, dx, dy);
    for (std::size_t i = 4; i < 8; ++i) {
      ASSERT_TRUE(a[i] && b[i]) << "label " << i + 1 << " offset " << offset.str();
      EXPECT_EQ(b[i]->Text, a[i]->Text);
      // One pixel at 300 dpi is 0.085 mm.
      EXPECT_NEAR(b[i]->Left - a[i]->Left, dx, 0.09) << "label " << i + 1;
      EXPECT_NEAR(b[i]->Top - a[i]->Top, dy, 0.09) << "label " << i + 1;
    }
  }
}

// A caption too long for one line is wrapped inside the label, and made
// smaller when even wrapped it takes more than its share; one that cannot
// fit at the smallest size is reported with its line, the label made
// with its symbol alone.
TEST(LabelSheetsCaptions, LongCaptionsWrapAndShrinkAndTheUnfittableIsReported) {
  qrtest::TTempDir dir;
  const std::string wrapped = "Stainless steel hex nut M6 for the shelf";
  std::string huge;
  for (int i = 0; i < 60; ++i)
    huge.append("word").append(std::to_string(i)).append(" ");
  std::ofstream(dir / "rows.csv") << "text,comment\nWRAP,\"" << wrapped << "\"\nHUGE,\"" << huge
                                  << "\"\n";
  const std::filesystem::path pdf = dir / "c.pdf";
  const TRun run = RunInProcess({"--batch", (dir / "rows.csv").string(), "--batch-format", "csv",
                                 "--labels", "A4-65", "--font-size", "8", "-o", pdf.string()});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("line 3: the caption does not fit"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("line 2"), std::string::npos) << run.Err;

  const qrlayout::TSheetLayout sheet = SheetNamed("A4-65");
  const qrlayout::TRectMm& first = sheet.Cells[0].Box;
  std::vector<TWord> inFirst;
  for (const TWord& w : Words(pdf, 1)) {
    if (Inside(first, (w.Left + w.Right) / 2, (w.Top + w.Bottom) / 2))
      inFirst.push_back(w);
    EXPECT_EQ(w.Text.find("word"), std::string::npos) << "the unfittable caption was drawn";
  }
  std::set<double> lineTops;
  for (const TWord& w : inFirst) {
    EXPECT_TRUE(Inside(first, w.Left, w.Top) && Inside(first, w.Right, w.Bottom)) << w.Text;
    EXPECT_LE(w.HeightPt, 8 + 0.5);
    lineTops.insert(std::round(w.Top * 10));
  }
  EXPECT_EQ(inFirst.size(), 8u) << "every word of the caption";
  EXPECT_GE(lineTops.size(), 2u) << "wrapped onto more than one line";
  const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(pdf, 1, dir, sheet);
  ASSERT_TRUE(symbols[0] && symbols[1]);
  EXPECT_EQ(symbols[0]->Text, "WRAP");
  EXPECT_EQ(symbols[1]->Text, "HUGE");
}

// Sheets that cannot be used end the run before anything is written, with
// a message that names the problem.
TEST(LabelSheetsErrors, BadSheetsAreNamedAndNothingIsWritten) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "A\nB\n";
  std::ofstream(dir / "empty.txt") << "\n\n";
  std::ofstream(dir / "broken.xml") << "<Glabels-templates>\n<Template brand=\"X\" part=\"1\" "
                                       "size=\"A4\">\n<Label-rectangle id=\"0\" width=\"10mm\" "
                                       "height=\"10mm\">\n"
                                       "</Template>\n";
  std::ofstream(dir / "nolayout.xml")
      << "<Glabels-templates><Template brand=\"X\" part=\"2\" size=\"A4\">"
         "<Label-rectangle id=\"0\" width=\"10mm\" height=\"10mm\"/></Template>"
         "</Glabels-templates>";
  struct TCase {
    std::vector<std::string> Sheet;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {{"--labels", "Nobrand XYZ-1"}, "no label sheet is named 'Nobrand XYZ-1'"},
      {{"--labels", (dir / "broken.xml").string()},
       "broken.xml: line 4: </Template> closes <Label-rectangle>"},
      {{"--labels", (dir / "nolayout.xml").string()}, "has no <Layout>"},
      {{"--labels-grid", "A4 3x8 size 80,40"}, "does not fit: label 3"},
      {{"--labels-grid", "A4 3x8 margins 120,13"}, "leaves no room for its labels"},
      {{"--labels-grid", "A4 3by8"}, "COLUMNSxROWS"},
      {{"--labels", "A4-12", "--start", "13"}, "--start 13: the sheet A4-12 has 12 labels"},
      {{"--labels", "A4-12", "--batch", (dir / "empty.txt").string()},
       "the batch gives no labels: nothing written"},
  };
  for (const TCase& c : cases) {
    const std::filesystem::path pdf = dir / "out.pdf";
    std::vector<std::string> args = {"--batch", (dir / "rows.txt").string(), "-o", pdf.string()};
    args.insert(args.end(), c.Sheet.begin(), c.Sheet.end());
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 2) << c.Sheet[1];
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(pdf)) << c.Sheet[1];
  }
}

// Pictures are one file a page; a batch longer than a sheet goes on to
// the next page from its first label.
TEST(LabelSheetsPages, PicturesAreOneFileAPageAndPagesFollowOn) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.csv") << Rows(14, "P-");
  const TRun run =
      RunInProcess({"--batch", (dir / "rows.csv").string(), "--batch-format", "csv", "--labels",
                    "A4-12", "--dpi", "150", "-o", (dir / "sheet.png").string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(std::filesystem::exists(dir / "sheet-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sheet-2.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sheet-3.png"));
  const std::vector<qrclitest::TDecoded> second =
      qrclitest::DecodeAll(qrclitest::LoadPicture(dir / "sheet-2.png"));
  std::set<std::string> texts;
  for (const auto& d : second)
    texts.insert(d.Text);
  EXPECT_EQ(texts, (std::set<std::string>{"P-13", "P-14"}));

  // SVG pages are named by {n} and sized as the paper.
  const TRun svg = RunInProcess({"--batch", (dir / "rows.csv").string(), "--batch-format", "csv",
                                 "--labels", "A4-12", "-o", (dir / "page{n}.svg").string()});
  ASSERT_EQ(svg.Exit, 0) << svg.Err;
  EXPECT_TRUE(std::filesystem::exists(dir / "page2.svg"));
  const std::string first = qrtest::FileContents(dir / "page1.svg");
  EXPECT_NE(first.find(R"(width="595.275591pt" height="841.889764pt")"), std::string::npos);
}

TEST(LabelSheetsList, ListsInstalledAndBuiltInSheetsByWord) {
  const TRun hisago = RunInProcess({"--labels-list", "elm004"});
  EXPECT_EQ(hisago.Exit, 0);
  EXPECT_EQ(hisago.Out, "Hisago ELM004\tRectangular labels\t6 labels\t105 x 99 mm\n");
  const TRun all = RunInProcess({"--labels-list"});
  EXPECT_NE(all.Out.find("A4-24\t"), std::string::npos);
  // Nearly every installed template reads; those with a broken value are left out.
  EXPECT_GT(qrclitest::Lines(all.Out).size(), 1700u);
}

} // namespace

namespace {

// Label options that cannot go together end in the usage message, before
// any file is read.
TEST(LabelSheetsOptions, WhatGoesWithLabelSheetsIsChecked) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--start", "3", "x"}, "--start is for label sheets"},
      {{"--outlines", "x"}, "--outlines is for label sheets"},
      {{"--print", "--batch", "f"}, "--print is for label sheets"},
      {{"--labels", "A4-24", "-o", "a.pdf", "x"}, "labels are filled from --batch FILE"},
      {{"--labels", "A4-24", "-o", "a.pdf"}, "labels are filled from --batch FILE"},
      {{"--labels", "A4-24", "--labels-grid", "A4 1x1", "--batch", "f", "-o", "a.pdf"},
       "give either --labels or --labels-grid"},
      {{"--labels", "A4-24", "--batch", "f"}, "label sheets need --output FILE"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.bmp"},
       "label sheets are written as .pdf, or a picture a page as .png, .svg or .eps, not a.bmp"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.png", "--print"}, "--print sends a PDF"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--symbol", "rmqr", "--check"},
       "--check reads Micro QR only"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--partial"},
       "--partial is for --read, or for --print of label sheets"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--count", "2"},
       "each label holds one symbol"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--offset-mm", "1"},
       "--offset-mm takes X,Y in millimetres"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--offset-mm", "60,0"},
       "--offset-mm takes X,Y in millimetres"},
      {{"--labels", "A4-24", "--batch", "f", "-o", "a.pdf", "--caption", "above"},
       "--caption needs one of below, beside, not 'above'"},
  };
  for (const auto& [args, message] : cases) {
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 2) << args[0];
    EXPECT_NE(run.Err.find("qrmaker-cli: " + message), std::string::npos) << run.Err;
  }
}

// --labels-list and --print take a value only when one follows.
TEST(LabelSheetsOptions, OptionalValuesAreTakenOnlyWhenGiven) {
  const qrcli::TCliOptions list = qrcli::ParseOptions({"--labels-list"});
  EXPECT_EQ(list.Labels.ListWord, "");
  EXPECT_EQ(qrcli::ParseOptions({"--labels-list", "avery"}).Labels.ListWord, "avery");
  EXPECT_EQ(qrcli::ParseOptions({"--labels-list=herma"}).Labels.ListWord, "herma");
  const qrcli::TCliOptions print =
      qrcli::ParseOptions({"--labels", "A4-24", "--batch", "f", "--print", "--start", "2"});
  EXPECT_EQ(print.Labels.Printer, "");
  EXPECT_EQ(print.Labels.Start, 2);
  EXPECT_EQ(qrcli::ParseOptions({"--labels", "A4-24", "--batch", "f", "--print", "Office"})
                .Labels.Printer,
            "Office");
  const qrcli::TCliOptions offset = qrcli::ParseOptions(
      {"--labels-grid", "A4 2x2", "--calibration", "-o", "c.pdf", "--offset-mm", "-1.5,0.25"});
  EXPECT_DOUBLE_EQ(offset.Labels.OffsetX, -1.5);
  EXPECT_DOUBLE_EQ(offset.Labels.OffsetY, 0.25);
}

} // namespace

namespace {

// A Japanese caption is real text in the PDF, in the font asked for, and
// its symbol holds the row's UTF-8 text.
TEST(LabelSheetsCaptions, JapaneseCaptionsAreRealText) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.tsv") << "text\tcomment\n倉庫-A3\t東京都千代田区 棚3\n";
  const std::filesystem::path pdf = dir / "j.pdf";
  const TRun run = RunInProcess({"--batch", (dir / "rows.tsv").string(), "--batch-format", "tsv",
                                 "--labels", "A4-44", "--font", "IPAGothic", "-o", pdf.string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const qrtest::TCommandOutput text = qrtest::CommandOutput("pdftotext " + Quoted(pdf) + " -");
  EXPECT_NE(text.Out.find("東京都千代田区"), std::string::npos) << text.Out;
  const qrtest::TCommandOutput fonts = qrtest::CommandOutput("pdffonts " + Quoted(pdf));
  EXPECT_NE(fonts.Out.find("IPAGothic"), std::string::npos) << fonts.Out;
  const std::optional<TFound> symbol = SymbolsByLabel(pdf, 1, dir, SheetNamed("A4-44"))[0];
  ASSERT_TRUE(symbol.has_value());
  EXPECT_EQ(symbol->Text, "倉庫-A3");
}

} // namespace

namespace {

// The calibration page: one page whose ruler marks stand at their
// millimetres from the paper's left edge, moved by the offset.
TEST(LabelSheetsCalibration, RulerMarksStandAtTheirMillimetres) {
  qrtest::TTempDir dir;
  for (const double dx : {0.0, 2.0}) {
    const std::filesystem::path pdf = dir / "cal.pdf";
    const TRun run = RunInProcess({"--labels", "A4-24", "--calibration", "--offset-mm",
                                   std::to_string(dx) + ",0", "-o", pdf.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    int pages = 0;
    PageSize(pdf, &pages);
    EXPECT_EQ(pages, 1);
    // The horizontal ruler's numbers: the first "100" from the left.
    double left = 1e9;
    for (const TWord& w : Words(pdf, 1)) {
      if (w.Text == "100")
        left = std::min(left, w.Left);
    }
    // Each number starts half a millimetre right of its mark.
    EXPECT_NEAR(left, 100 + 0.5 + dx, 0.2) << "offset " << dx;
  }
}

} // namespace

namespace {

std::vector<std::string> WithArgs(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A text of n characters that only a larger version holds.
std::string LongText(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text.push_back(char('a' + i % 26));
  return text;
}

// No symbol's modules go under the floor: a long caption gives way (made
// smaller or moved beside) and the symbol keeps modules of at least the
// floor; a label that cannot hold its symbol even alone is reported with
// its line and the module it would get, and left empty; the others are
// made.
TEST(LabelSheetsFloor, CaptionsGiveWayAndASymbolUnderTheFloorIsReported) {
  qrtest::TTempDir dir;
  const std::string grid = "A4 4x10 size 40,12 gap 5,5";
  std::ofstream(dir / "rows.csv") << "text,comment\n"
                                  << "FLOOR-1,\"Aisle 4 shelf 2 bin 7, the long caption\"\n"
                                  << LongText(150) << ",too long\n"
                                  << "FLOOR-3,\n";
  const std::filesystem::path pdf = dir / "floor.pdf";
  const TRun run = RunInProcess(
      {"--batch", (dir / "rows.csv").string(), "--labels-grid", grid, "-o", pdf.string()});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_NE(run.Err.find("line 3: the symbol's modules would be 0.21 mm"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("under the 0.25 mm that prints readably"), std::string::npos);
  EXPECT_EQ(run.Err.find("line 2"), std::string::npos) << run.Err;

  const qrlayout::TSheetLayout sheet = SheetNamed(grid, true);
  const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(pdf, 1, dir, sheet);
  ASSERT_TRUE(symbols[0].has_value());
  EXPECT_EQ(symbols[0]->Text, "FLOOR-1");
  EXPECT_GE(symbols[0]->ModuleMm, 0.25 - 0.01);
  EXPECT_FALSE(symbols[1].has_value()) << "the label under the floor was made";
  ASSERT_TRUE(symbols[2].has_value()) << "the row after it took its place";
  EXPECT_EQ(symbols[2]->Text, "FLOOR-3");
  // The whole caption is on its label.
  int words = 0;
  for (const TWord& w : Words(pdf, 1)) {
    if (Inside(sheet.Cells[0].Box, (w.Left + w.Right) / 2, (w.Top + w.Bottom) / 2))
      ++words;
  }
  EXPECT_EQ(words, 9);

  // A floor of its own, and one of 2 dots at --dpi; --module-mm under it is refused.
  const TRun lower = RunInProcess({"--batch", (dir / "rows.csv").string(), "--labels-grid", grid,
                                   "--min-module-mm", "0.12", "-o", pdf.string()});
  EXPECT_EQ(lower.Exit, 0) << lower.Err;
  const TRun dots = RunInProcess({"--batch", (dir / "rows.csv").string(), "--labels-grid", grid,
                                  "--dpi", "150", "--min-module-mm", "0.12", "-o", pdf.string()});
  EXPECT_EQ(dots.Exit, 1) << dots.Err;
  EXPECT_NE(dots.Err.find("line 3: the symbol's modules would be 0.21 mm"), std::string::npos);
  EXPECT_NE(dots.Err.find("under the 0.34 mm"), std::string::npos) << dots.Err;
  EXPECT_EQ(dots.Err.find("line 2"), std::string::npos) << dots.Err;
  const TRun fixed = RunInProcess({"--batch", (dir / "rows.csv").string(), "--labels-grid", grid,
                                   "--module-mm", "0.2", "-o", pdf.string()});
  EXPECT_EQ(fixed.Exit, 2);
  EXPECT_NE(fixed.Err.find("--module-mm 0.2 is under the 0.25 mm"), std::string::npos) << fixed.Err;
}

// Nothing half-done: a batch none of whose rows gives a label writes
// nothing.
TEST(LabelSheetsFloor, ARunThatMakesNoLabelWritesNothing) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << LongText(150) << "\n" << LongText(160) << "\n";
  for (const std::string name : {"none.pdf", "none.png"}) {
    const TRun run = RunInProcess({"--batch", (dir / "rows.txt").string(), "--labels-grid",
                                   "A4 4x10 size 40,12 gap 5,5", "-o", (dir / name).string()});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("line 1: the symbol's modules"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("no row of the batch gives a label: nothing written"), std::string::npos)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / name));
    EXPECT_FALSE(std::filesystem::exists(dir / "none-1.png"));
  }
}

// --check reads every label back from its page drawn at the print
// resolution (--dpi, else 300): a label whose modules are too small to read
// there (1.3 dots at 300 dpi) is named by page, label and line, with exit
// status 3; at 600 dpi the same sheet reads.
TEST(LabelSheetsCheck, AnUnreadableLabelIsNamed) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "CHECK-1\n" << LongText(2300) << "\nCHECK-3\n";
  const std::vector<std::string> base = {"--batch",
                                         (dir / "rows.txt").string(),
                                         "--labels",
                                         "A4-65",
                                         "--min-module-mm",
                                         "0.05",
                                         "--check",
                                         "--start",
                                         "2"};
  const TRun bad = RunInProcess(WithArgs(base, {"-o", (dir / "bad.pdf").string()}));
  EXPECT_EQ(bad.Exit, 3) << bad.Err;
  EXPECT_EQ(bad.Err, "qrmaker-cli: line 2: page 1, label 3: the symbol does not read back as "
                     "made at 300 dpi (--check)\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "bad.pdf")) << "the other labels are written";
  const TRun good =
      RunInProcess(WithArgs(base, {"--dpi", "600", "-o", (dir / "good.pdf").string()}));
  EXPECT_EQ(good.Exit, 0) << good.Err;
  EXPECT_EQ(good.Err, "");
}

} // namespace

namespace {

// A .csv or .tsv batch is read as a table by its ending; labels are made
// at level M unless -l says otherwise.
TEST(LabelSheetsEdges, TablesAreKnownByTheirEndingAndLabelsDefaultToLevelM) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.csv") << "text,comment\nCSV-1,First\nCSV-2,Second\n";
  std::ofstream(dir / "rows.tsv") << "comment\ttext\nFirst\tTSV-1\nSecond\tTSV-2\n";
  const qrlayout::TSheetLayout sheet = SheetNamed("A4-24");
  struct TCase {
    std::string File, Prefix;
    std::vector<std::string> More;
    std::string Level;
  };
  const TCase cases[] = {{"rows.csv", "CSV-", {}, "M"},
                         {"rows.tsv", "TSV-", {}, "M"},
                         {"rows.csv", "CSV-", {"-l", "H"}, "H"}};
  for (const TCase& c : cases) {
    const std::filesystem::path pdf = dir / "t.pdf";
    const TRun run = RunInProcess(WithArgs(
        {"--batch", (dir / c.File).string(), "--labels", "A4-24", "-o", pdf.string()}, c.More));
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(pdf, 1, dir, sheet);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(symbols[std::size_t(i)]) << c.File << " label " << i + 1;
      EXPECT_EQ(symbols[std::size_t(i)]->Text, c.Prefix + std::to_string(i + 1));
      EXPECT_EQ(symbols[std::size_t(i)]->EcLevel, c.Level) << c.File;
    }
    EXPECT_FALSE(symbols[2]) << "the header made a label";
  }
}

// Sheets by a part number alone when one brand has it; a part several
// brands have, a name no sheet has and a list word nothing holds are
// answered with the candidates or the nearest names (exit 2).
TEST(LabelSheetsEdges, PartNumbersAndNearNames) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "PART\n";
  const std::filesystem::path pdf = dir / "p.pdf";
  auto make = [&](const std::string& name) {
    return RunInProcess(
        {"--batch", (dir / "rows.txt").string(), "--labels", name, "-o", pdf.string()});
  };
  const TRun alone = make("l7163");
  ASSERT_EQ(alone.Exit, 0) << alone.Err;
  EXPECT_NEAR(PageSize(pdf).Width, 595.28, 0.5);
  ASSERT_TRUE(SymbolsByLabel(pdf, 1, dir, SheetNamed("Avery L7163"))[0]);

  const std::pair<std::string, std::string> refused[] = {
      {"5095",
       "'5095' is the part of 2 sheets: \"Avery 5095\", \"Herma 5095\"; give the brand too"},
      {"Avery L7136", "; near names: "},
  };
  for (const auto& [name, message] : refused) {
    const TRun run = make(name);
    EXPECT_EQ(run.Exit, 2) << name;
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
  }
  const std::string nearest = make("Avery L7136").Err;
  EXPECT_NE(nearest.find("Avery L7163", nearest.find("near names: ")), std::string::npos)
      << nearest;
  const TRun none = RunInProcess({"--labels-list", "zzzz"});
  EXPECT_EQ(none.Exit, 2);
  EXPECT_EQ(none.Out, "");
  EXPECT_NE(none.Err.find("no label sheet's brand, part or description holds 'zzzz'"),
            std::string::npos)
      << none.Err;
  const TRun near = RunInProcess({"--labels-list", "Avry"});
  EXPECT_EQ(near.Exit, 2);
  EXPECT_NE(near.Err.find("near names: Avery"), std::string::npos) << near.Err;
  // A sheet that cannot be used is listed as such.
  const TRun list = RunInProcess({"--labels-list", "8666"});
  EXPECT_NE(list.Out.find("Avery 8666\tDiskette labels\t10 labels\t69.99 x 52 mm\tnot usable: "),
            std::string::npos)
      << list.Out;
}

// A CD label holds its symbol in the ring above the hole, readable and
// clear of it.
TEST(LabelSheetsEdges, ACdLabelHoldsItsSymbolInTheRing) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "DISC-1\nDISC-2\n";
  const std::filesystem::path pdf = dir / "cd.pdf";
  const TRun run = RunInProcess(
      {"--batch", (dir / "rows.txt").string(), "--labels", "Avery L6015", "-o", pdf.string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const qrlayout::TSheetLayout sheet = SheetNamed("Avery L6015");
  const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(pdf, 1, dir, sheet);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(symbols[i]) << "disc " << i + 1;
    EXPECT_EQ(symbols[i]->Text, "DISC-" + std::to_string(i + 1));
    const qrlayout::TLabelCell& cell = sheet.Cells[i];
    const double cx = cell.Box.X + cell.Box.Width / 2, cy = cell.Box.Y + cell.Box.Height / 2;
    // Every corner of the dark modules lies in the ring.
    const double side = 2 * (symbols[i]->CentreX - symbols[i]->Left);
    for (const double x : {symbols[i]->Left, symbols[i]->Left + side}) {
      for (const double y : {symbols[i]->Top, symbols[i]->Top + side}) {
        const double r = std::hypot(x - cx, y - cy);
        EXPECT_GT(r, cell.Hole / 2) << "disc " << i + 1;
        EXPECT_LT(r, cell.Box.Width / 2) << "disc " << i + 1;
      }
    }
  }
}

// Looks labels do not draw are refused, never ignored.
TEST(LabelSheetsEdges, LooksLabelsCannotDrawAreRefused) {
  const std::vector<std::string> base = {"--labels", "A4-24", "--batch", "f", "-o", "a.pdf"};
  for (const std::vector<std::string>& more :
       std::vector<std::vector<std::string>>{{"--logo", "l.png"},
                                             {"--module-shape", "dot"},
                                             {"--finder-shape", "rounded"},
                                             {"--back", "FFFF00"},
                                             {"--transparent"}}) {
    const TRun run = RunInProcess(WithArgs(base, more));
    EXPECT_EQ(run.Exit, 2) << more[0];
    EXPECT_NE(run.Err.find("labels draw square modules"), std::string::npos) << run.Err;
  }
}

// PNG pages: the pixels of every picture at most, and the resolution in
// their pHYs chunk; at 1200 dpi a page is drawn in bands, its memory far
// under 400 MB.
TEST(LabelSheetsPages, PngPagesAreBoundedAndCarryTheirResolution) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.txt") << "PNG-1\nPNG-2\n";
  const std::string cli = QRMAKER_CLI_PATH;
  const std::string command =
      "/usr/bin/time -f %M '" + cli + "' --batch '" + (dir / "rows.txt").string() +
      "' --labels-grid 'A5 2x4' --dpi 1200 -o '" + (dir / "a5.png").string() + "' 2>&1";
  const qrtest::TCommandOutput run = qrtest::CommandOutput(command);
  ASSERT_TRUE(run.Ok) << run.Out;
  const long kilobytes = std::stol(qrclitest::Lines(run.Out).back());
  EXPECT_LT(kilobytes, 400 * 1024) << "the largest resident memory";
  const std::string png = qrtest::FileContents(dir / "a5-1.png");
  const auto phys = png.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(png[at])) << 24 |
           std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(phys + 4), 47244u) << "1200 dpi in pixels a metre";
  EXPECT_EQ(be32(phys + 8), 47244u);
  EXPECT_EQ(png[phys + 12], 1) << "the unit is the metre";

  const TRun a4 = RunInProcess({"--batch", (dir / "rows.txt").string(), "--labels", "A4-24",
                                "--dpi", "1200", "-o", (dir / "a4.png").string()});
  EXPECT_EQ(a4.Exit, 2);
  EXPECT_NE(a4.Err.find("would be 9921 x 14031 pixels, more than the 100000000 pixels of a "
                        "picture"),
            std::string::npos)
      << a4.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "a4-1.png"));
}

} // namespace

namespace {

// Micro QR and rMQR on labels: a Micro QR label reads back (zxing, and
// --check); an rMQR label, which the installed readers cannot read, holds
// exactly the modules the single-symbol command makes of its text, sampled
// at their centres from the page at 300 dpi.
TEST(LabelSheetsSymbols, MicroQrAndRmqrLabelsHoldTheirSymbols) {
  qrtest::TTempDir dir;
  std::ofstream(dir / "rows.csv") << "text,comment\nMQ-1,First\nMQ-2,Second\n";
  const qrlayout::TSheetLayout sheet = SheetNamed("A4-65");
  const std::filesystem::path micro = dir / "micro.pdf";
  const TRun made = RunInProcess({"--batch", (dir / "rows.csv").string(), "--labels", "A4-65",
                                  "--symbol", "micro", "--check", "-o", micro.string()});
  ASSERT_EQ(made.Exit, 0) << made.Err;
  const TGrey page = Render(micro, 1, dir);
  for (std::size_t i = 0; i < 2; ++i) {
    const qrlayout::TRectMm& box = sheet.Cells[i].Box;
    const int x0 = int(box.X * PxPerMm), y0 = int(box.Y * PxPerMm);
    const int w = int(box.Width * PxPerMm), h = int(box.Height * PxPerMm);
    std::vector<std::uint8_t> crop;
    for (int y = y0; y < y0 + h; ++y) {
      const auto row = page.Pixels.begin() + std::ptrdiff_t(y) * page.Width;
      crop.insert(crop.end(), row + x0, row + x0 + w);
    }
    const ZXing::Result r =
        ZXing::ReadBarcode(ZXing::ImageView(crop.data(), w, h, ZXing::ImageFormat::Lum),
                           ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::MicroQRCode));
    ASSERT_TRUE(r.isValid()) << "label " << i + 1;
    EXPECT_EQ(r.text(), "MQ-" + std::to_string(i + 1));
  }

  const std::filesystem::path rmqr = dir / "rmqr.pdf";
  std::ofstream(dir / "rows.txt") << "MQ-1\n"; // no caption: the label's dark is the symbol's
  const TRun rect = RunInProcess({"--batch", (dir / "rows.txt").string(), "--labels", "A4-65",
                                  "--symbol", "rmqr", "-o", rmqr.string()});
  ASSERT_EQ(rect.Exit, 0) << rect.Err;
  const TRun pbm = RunInProcess({"--symbol", "rmqr", "-l", "M", "--pbm", "MQ-1"});
  ASSERT_EQ(pbm.Exit, 0) << pbm.Err;
  std::istringstream in(pbm.Out);
  std::string magic, comment;
  int pw = 0, ph = 0;
  std::getline(in, magic);
  std::getline(in, comment);
  in >> pw >> ph;
  std::vector<int> bits(std::size_t(pw) * std::size_t(ph));
  for (int& b : bits)
    in >> b;
  const int q = 2, width = pw - 2 * q, height = ph - 2 * q;
  ASSERT_GT(width, height) << comment;
  // The dark modules' box in label 1: rMQR's four corners are dark.
  const TGrey grey = Render(rmqr, 1, dir);
  const qrlayout::TRectMm& box = sheet.Cells[0].Box;
  int left = grey.Width, top = grey.Height, right = 0, bottom = 0;
  for (int y = int(box.Y * PxPerMm); y < int(box.Bottom() * PxPerMm); ++y) {
    for (int x = int(box.X * PxPerMm); x < int(box.Right() * PxPerMm); ++x) {
      if (grey.Dark(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  const double module = (right - left + 1) / double(width);
  EXPECT_NEAR((bottom - top + 1) / double(height), module, 0.5) << "square modules";
  int wrong = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const bool dark = grey.Dark(left + int((c + 0.5) * module), top + int((r + 0.5) * module));
      wrong += dark != (bits[std::size_t(r + q) * std::size_t(pw) + std::size_t(c + q)] == 1);
    }
  }
  EXPECT_EQ(wrong, 0) << comment << " sampled with modules of " << module << " pixels";
}

} // namespace

namespace {

// {seq}: each label's number in the run, from --seq-start with at least
// --seq-width digits, in the text and the captions, for the labels of
// --labels-count and for every copy of a batch row.
TEST(LabelSheetsCounters, EveryLabelTakesTheNextNumber) {
  qrtest::TTempDir dir;
  const qrlayout::TSheetLayout sheet = SheetNamed("A4-24");
  const std::filesystem::path tags = dir / "tags.pdf";
  const TRun run =
      RunInProcess({"--labels", "A4-24", "--labels-count", "4", "--seq-start", "98", "--seq-width",
                    "3", "--comment-down", "Asset {seq}", "TAG-{seq}", "-o", tags.string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::vector<std::optional<TFound>> symbols = SymbolsByLabel(tags, 1, dir, sheet);
  const std::vector<TWord> words = Words(tags, 1);
  for (int i = 0; i < 4; ++i) {
    std::string number = std::to_string(98 + i);
    number.insert(0, 3 - number.size(), '0');
    ASSERT_TRUE(symbols[std::size_t(i)]) << "label " << i + 1;
    EXPECT_EQ(symbols[std::size_t(i)]->Text, "TAG-" + number);
    EXPECT_TRUE(std::ranges::any_of(words,
                                    [&](const TWord& w) {
                                      return w.Text == number &&
                                             Inside(sheet.Cells[std::size_t(i)].Box, w.Left, w.Top);
                                    }))
        << "caption " << number;
  }
  EXPECT_FALSE(symbols[4]);

  // Copies of a row each take a number; a row without {seq} keeps its text
  // and still counts its labels.
  std::ofstream(dir / "rows.csv") << "text,copies\nPLAIN,2\nBOX-{seq},2\n";
  const std::filesystem::path boxes = dir / "boxes.pdf";
  const TRun batch = RunInProcess(
      {"--batch", (dir / "rows.csv").string(), "--labels", "A4-24", "-o", boxes.string()});
  ASSERT_EQ(batch.Exit, 0) << batch.Err;
  std::vector<std::string> texts;
  for (const std::optional<TFound>& found : SymbolsByLabel(boxes, 1, dir, sheet)) {
    if (found)
      texts.push_back(found->Text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"PLAIN", "PLAIN", "BOX-3", "BOX-4"}));

  const TRun both = RunInProcess({"--labels", "A4-24", "--labels-count", "2", "--batch",
                                  (dir / "rows.csv").string(), "-o", boxes.string()});
  EXPECT_EQ(both.Exit, 2);
  EXPECT_NE(both.Err.find("--labels-count N makes N labels of one TEXT"), std::string::npos);
}

} // namespace
