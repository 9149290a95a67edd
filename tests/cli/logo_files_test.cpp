// Logo files and how each output format carries the logo: one embedded
// image in every vector file, at the place and size the bitmap gives it;
// JPEG logos keep their colour (CMYK ones are refused); SVG logos are
// rendered, loading nothing outside themselves, and refused without a size.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "png_file.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

const std::string Url = "https://example.com/logo/files";
constexpr qr::TColor LogoRed = qr::RGBColor(200, 30, 40);

// A red square with a white bar across its middle.
std::string WritePngLogo(const TTempDir& dir) {
  constexpr int Side = 32;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const bool bar = y >= 13 && y < 19 && x >= 6 && x < 26;
      rgb.insert(rgb.end(), {std::uint8_t(bar ? 255 : qr::RedOf(LogoRed)),
                             std::uint8_t(bar ? 255 : qr::GreenOf(LogoRed)),
                             std::uint8_t(bar ? 255 : qr::BlueOf(LogoRed))});
    }
  const std::string path = (dir / "logo.png").string();
  const std::vector<std::uint8_t> png = qr::EncodePngPixels(Side, Side, rgb, false);
  WriteFile(path, std::string(png.begin(), png.end()));
  return path;
}

std::vector<std::uint32_t> EmfRecordTypes(const std::string& emf) {
  std::vector<std::uint32_t> types;
  for (std::size_t at = 0; at + 8 <= emf.size();) {
    std::uint32_t type = 0, size = 0;
    std::memcpy(&type, emf.data() + at, 4);
    std::memcpy(&size, emf.data() + at + 4, 4);
    types.push_back(type);
    if (size < 8)
      break;
    at += size;
  }
  return types;
}

// After the placeable header (22 bytes) and the metafile header (18).
std::vector<std::uint16_t> WmfRecordFunctions(const std::string& wmf) {
  std::vector<std::uint16_t> functions;
  for (std::size_t at = 40; at + 6 <= wmf.size();) {
    std::uint32_t words = 0;
    std::uint16_t function = 0;
    std::memcpy(&words, wmf.data() + at, 4);
    std::memcpy(&function, wmf.data() + at + 4, 2);
    functions.push_back(function);
    if (words < 3)
      break;
    at += std::size_t(words) * 2;
  }
  return functions;
}

template <typename T> int CountOf(const std::vector<T>& values, T value) {
  return int(std::count(values.begin(), values.end(), value));
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Each vector file holds the logo once as an image, and never as fills of
// its colour (the bitmap's logo pixels as runs would be dozens of them).
TEST(LogoFiles, EveryVectorFileEmbedsTheLogoAsOneImage) {
  const TTempDir dir;
  const std::string logo = WritePngLogo(dir);
  const auto run = [&](const std::string& ext) {
    const std::string path = (dir / ("x" + ext)).string();
    const TRun r = RunInProcess({"-l", "H", "--pxmag", "4", "--logo", logo, "--logo-size", "20",
                                 "--check", "-o", path, Url});
    EXPECT_EQ(r.Exit, 0) << ext << ": " << r.Err;
    return FileContents(path);
  };
  const std::string svg = run(".svg");
  EXPECT_EQ(Occurrences(svg, "<image "), 1);
  EXPECT_EQ(Occurrences(svg, "href=\"data:image/png;base64,"), 1);
  EXPECT_EQ(Occurrences(svg, "#c81e28"), 0);
  const std::string pdf = run(".pdf");
  EXPECT_EQ(Occurrences(pdf, "/Subtype /Image"), 1);
  const std::string eps = run(".eps");
  EXPECT_EQ(Occurrences(eps, "/ImageType 1"), 1);
  EXPECT_EQ(CountOf(EmfRecordTypes(run(".emf")), std::uint32_t(81)), 1); // EMR_STRETCHDIBITS
  EXPECT_EQ(CountOf(WmfRecordFunctions(run(".wmf")), std::uint16_t(0x0F43)), 1); // META_STRETCHDIB

  // A sheet of three symbols holds the logo's pixels once in a PDF.
  const std::string sheet = (dir / "sheet.pdf").string();
  const TRun three = RunInProcess({"-l", "H", "--logo", logo, "--mode", "plus", "--count", "3",
                                   "--check", "-o", sheet, Url + "/one/two/three"});
  ASSERT_EQ(three.Exit, 0) << three.Err;
  EXPECT_EQ(Occurrences(FileContents(sheet), "/Subtype /Image"), 1);
}

// The red pixels' box in a bitmap.
qr::TRect RedBox(const qr::TBitmap& bitmap, qr::TColor red) {
  qr::TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (qr::RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]) != red)
        continue;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
             std::max(box.Bottom, y + 1)};
    }
  }
  return box;
}

std::unique_ptr<qr::TMemoryBitmap> LoadBitmap(const std::string& path) {
  const std::string png = FileContents(path);
  auto bitmap =
      qr::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
  bitmap->SetPixelFormat(qr::TPixelFormat::pf32bit);
  return bitmap;
}

// The SVG's image lies exactly where the PNG's logo pixels are: the same
// box, in the same pixels, at several module sizes and logo sizes.
TEST(LogoFiles, TheEmbeddedImageLiesWhereTheBitmapDrawsTheLogo) {
  const TTempDir dir;
  const std::string logo = WritePngLogo(dir);
  const std::regex image(R"re(<image x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)")re");
  for (const char* pxmag : {"4", "7", "10"}) {
    for (const char* size : {"12", "20"}) {
      SCOPED_TRACE(std::string("pxmag ") + pxmag + ", size " + size);
      const std::vector<std::string> args = {"-l",     "H",  "--pxmag",     pxmag,
                                             "--logo", logo, "--logo-size", size};
      std::vector<std::string> svgArgs = args, pngArgs = args;
      svgArgs.insert(svgArgs.end(), {"-o", (dir / "x.svg").string(), Url});
      pngArgs.insert(pngArgs.end(), {"-o", (dir / "x.png").string(), Url});
      ASSERT_EQ(RunInProcess(svgArgs).Exit, 0);
      ASSERT_EQ(RunInProcess(pngArgs).Exit, 0);
      const std::string svg = FileContents(dir / "x.svg");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(svg, m, image)) << svg.substr(0, 400);
      const qr::TRect red = RedBox(*LoadBitmap((dir / "x.png").string()), LogoRed);
      EXPECT_EQ(std::stoi(m[1]), red.Left);
      EXPECT_EQ(std::stoi(m[2]), red.Top);
      EXPECT_EQ(std::stoi(m[3]), red.Right - red.Left);
      EXPECT_EQ(std::stoi(m[4]), red.Bottom - red.Top);
    }
  }
}

// The middle pixel of the picture's logo, with the logo given as the file.
qr::TColor MiddleColour(const TTempDir& dir, const std::string& logoFile) {
  const std::string out = (dir / "middle.png").string();
  const TRun run = RunInProcess({"-l", "H", "--pxmag", "8", "--logo", logoFile, "--logo-size", "20",
                                 "--check", "-o", out, Url});
  EXPECT_EQ(run.Exit, 0) << run.Err;
  const auto bitmap = LoadBitmap(out);
  const std::uint8_t* row = bitmap->ScanLine(bitmap->Height() / 2 - 8);
  const int x = bitmap->Width() / 2;
  return qr::RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
}

bool IsRed(qr::TColor c) {
  return qr::RedOf(c) > 150 && qr::GreenOf(c) < 90 && qr::BlueOf(c) < 90;
}

TEST(LogoFiles, JpegAndSvgLogosKeepTheirColours) {
  const TTempDir dir;
  const std::string png = WritePngLogo(dir);
  const std::string jpeg = (dir / "logo.jpg").string();
  ASSERT_EQ(qrtest::RunCommand("convert '" + png + "' -quality 95 '" + jpeg + "'"), 0);
  const qr::TColor fromJpeg = MiddleColour(dir, jpeg);
  EXPECT_TRUE(IsRed(fromJpeg)) << std::hex << fromJpeg;

  // Sized by its view box alone, drawn at the logo's shape.
  const std::string svg = (dir / "logo.svg").string();
  WriteFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                 "<rect width='10' height='10' fill='rgb(200,30,40)'/>"
                 "<rect x='2' y='4.5' width='6' height='1' fill='white'/></svg>");
  const qr::TColor fromSvg = MiddleColour(dir, svg);
  EXPECT_EQ(fromSvg, LogoRed) << std::hex << fromSvg;
}

// An SVG logo is read without a base address, so librsvg loads nothing
// outside it: a red picture on disk, named every way a document can name
// it, never shows, and a server the document points at is never asked.
TEST(LogoFiles, SvgLogosLoadNothingFromOutsideThemselves) {
  const TTempDir dir;
  const std::string red = WritePngLogo(dir);
  WriteFile((dir / "red.css").string(), std::string("rect { fill: rgb(200,30,40); }"));
  WriteFile((dir / "red.svg").string(),
            std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                        "<rect id='r' width='10' height='10' fill='rgb(200,30,40)'/></svg>"));
  // A listening socket no request may reach.
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string http = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' "
                           "xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'>"
                           "<rect width='10' height='10' fill='white'/>";
  const std::string image = "<image width='10' height='10' xlink:href='";
  const std::string bodies[] = {
      head + image + red + "'/></svg>",
      head + image + "file://" + red + "'/></svg>",
      head + image + "logo.png'/></svg>",
      head + image + http + "/red.png'/></svg>",
      head + "<use href='" + (dir / "red.svg").string() + "#r'/></svg>",
      head + "<use href='" + http + "/red.svg#r'/></svg>",
      head + "<style>@import url(" + (dir / "red.css").string() +
          ");</style>"
          "<rect width='10' height='10' fill='white'/></svg>",
      head + "<rect width='10' height='10' fill='url(" + http + "/p.svg#p)'/></svg>",
      head + "<xi:include xmlns:xi='http://www.w3.org/2001/XInclude' href='red.svg'/></svg>",
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY red SYSTEM '" + (dir / "red.svg").string() +
          "'>]>" + head + "&red;</svg>",
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;'>"
      "<!ENTITY c '&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;'>]>" +
          head + "<text>&d;</text></svg>",
  };
  const std::string out = (dir / "x.png").string();
  // Run from the logo's own folder, where a relative name would be found.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  int n = 0;
  for (const std::string& body : bodies) {
    const std::string file = (dir / ("outside" + std::to_string(n++) + ".svg")).string();
    WriteFile(file, body);
    SCOPED_TRACE(body);
    const TRun run = RunInProcess(
        {"-l", "H", "--pxmag", "8", "--logo", file, "--logo-size", "20", "-o", out, Url});
    if (run.Exit == 2) { // refused by librsvg: nothing drawn
      EXPECT_NE(run.Err.find("--logo " + file + ": "), std::string::npos) << run.Err;
      continue;
    }
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const auto bitmap = LoadBitmap(out);
    int redPixels = 0;
    for (int y = 0; y < bitmap->Height(); ++y) {
      const std::uint8_t* row = bitmap->ScanLine(y);
      for (int x = 0; x < bitmap->Width(); ++x)
        redPixels += IsRed(qr::RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
    }
    EXPECT_EQ(redPixels, 0);
  }
  std::filesystem::current_path(before);
  sockaddr_in peer{};
  socklen_t peerLength = sizeof peer;
  EXPECT_LT(accept(server, reinterpret_cast<sockaddr*>(&peer), &peerLength), 0)
      << "a request reached the server";
  close(server);
}

// A logo is a shape with an area: SVG documents without a size, of no
// area or of an absurd shape are refused, and so is a CMYK JPEG, by name.
TEST(LogoFiles, LogosWithoutAUsableSizeOrInCmykAreRefused) {
  const TTempDir dir;
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' ";
  const std::string body = "><rect width='10' height='10' fill='red'/></svg>";
  struct TCase {
    std::string Name, Body, Message;
  };
  const TCase cases[] = {
      {"nosize", svg + body, "an SVG logo needs a size: width and height, or a viewBox"},
      {"zero", svg + "width='0' height='0'" + body, "has no area"},
      {"zerobox", svg + "viewBox='0 0 0 0'" + body, "has no area"},
      {"line", svg + "width='100000000' height='10'" + body, "is no logo shape"},
      {"tall", svg + "viewBox='0 0 1 30'" + body, "is no logo shape"},
      {"broken", "<svg xmlns='http://www.w3.org/2000/svg'><rect</svg>", "librsvg"},
  };
  const std::string out = (dir / "x.png").string();
  for (const TCase& c : cases) {
    const std::string file = (dir / (c.Name + ".svg")).string();
    WriteFile(file, c.Body);
    const TRun run = RunInProcess({"-l", "H", "--logo", file, "-o", out, Url});
    EXPECT_EQ(run.Exit, 2) << c.Name;
    EXPECT_NE(run.Err.find("--logo " + file + ": "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
  // A size in any unit, or a view box alone, is a size.
  for (const std::string size : {"width='2cm' height='1cm'", "viewBox='0 0 30 10'"}) {
    const std::string file = (dir / "sized.svg").string();
    WriteFile(file, svg + size + body);
    EXPECT_EQ(RunInProcess({"-l", "H", "--logo", file, "-o", out, Url}).Exit, 0) << size;
  }

  const std::string cmyk = (dir / "cmyk.jpg").string();
  ASSERT_EQ(
      qrtest::RunCommand("convert '" + WritePngLogo(dir) + "' -colorspace CMYK '" + cmyk + "'"), 0);
  const TRun run = RunInProcess({"-l", "H", "--logo", cmyk, "-o", out, Url});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("--logo " + cmyk + ": a CMYK JPEG picture"), std::string::npos) << run.Err;
}

} // namespace
} // namespace qrclitest
