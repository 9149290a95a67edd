/*
 * Turns vector files into pixels by running external converters through the shell, then hands the
 * grey image to the barcode reader. DecodeVectorFile drives the chain: RasteriseWithReader writes
 * a PNG beside the input, first calling ReaderSvgPath unless the file is WMF, and GreyOfPngFile
 * loads it. A converter's failure is recorded by a non-fatal EXPECT_EQ, so the calling code
 * continues after it.
 */
#include "vector_readers.h"

#include <gtest/gtest.h>

#include "png_file.h"
#include "shell_command.h"

namespace qrtest {

std::string ReaderSvgPath(const std::string& path) {
  const std::string ext = path.substr(path.find_last_of('.'));
  if (ext == ".svg")
    return path;
  const std::string svg = path + ".reader.svg";
  // The two tools take their arguments in different order; any extension other than .svg and .emf
  // goes to wmf2svg.
  const std::string command = ext == ".emf" ? "emf2svg-conv -i '" + path + "' -o '" + svg + "'"
                                            : "wmf2svg -o '" + svg + "' '" + path + "'";
  EXPECT_EQ(RunCommand(command + " > /dev/null 2>&1"), 0) << command;
  return svg;
}

bool SvgHasText(const std::string& svg, const std::string& utf8) {
  std::string escaped;
  for (char c : utf8) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    default:
      // Quotes stay unescaped, so the search expects them literally in the SVG.
      escaped += c;
    }
  }
  // libwmf writes the characters as they are, even & and <.
  return svg.find(escaped) != std::string::npos ||
         svg.find(">" + utf8 + "</text>") != std::string::npos ||
         svg.find("<![CDATA[" + utf8 + "]]>") != std::string::npos;
}

TGreyImage GreyOfPngFile(const std::string& png) {
  const auto bitmap = qr::ReadPngFile(png);
  TGreyImage grey{bitmap->Width(), bitmap->Height(), {}};
  for (int y = 0; y < bitmap->Height(); ++y) {
    for (int x = 0; x < bitmap->Width(); ++x) {
      const qr::TColor c = bitmap->Pixel(x, y);
      // The integer weights add up to 1000, so white stays exactly 255 and black 0.
      grey.Pixels.push_back(
          std::uint8_t((qr::RedOf(c) * 299 + qr::GreenOf(c) * 587 + qr::BlueOf(c) * 114) / 1000));
    }
  }
  return grey;
}

TGreyImage RasteriseWithReader(const std::string& path) {
  const std::string png = path + ".shown.png";
  // Building the command for the other formats already runs ReaderSvgPath, so the intermediate SVG
  // is written before rsvg-convert starts.
  const bool wmf = path.ends_with(".wmf");
  const std::string command =
      wmf ? "wmf2gd -t png --maxwidth=800 --maxheight=800 --maxpect -o '" + png + "' '" + path +
                "' 2>/dev/null"
          : "rsvg-convert -b white -o '" + png + "' '" + ReaderSvgPath(path) + "' 2>&1";
  EXPECT_EQ(RunCommand(command), 0) << command;
  return GreyOfPngFile(png);
}

TDecoded DecodeVectorFile(const std::string& path) {
  return DecodeGrey(RasteriseWithReader(path), false);
}

std::string ShellQuoted(const std::string& text) {
  return "'" + text + "'";
}

std::string RenderAt96Command(const std::string& file, const std::string& png, bool smoothText) {
  // pdftoppm appends .png to the output name itself, so the four-character extension is cut off
  // first.
  if (file.ends_with(".pdf"))
    return "pdftoppm -r 96 -gray -png -singlefile " + ShellQuoted(file) + " " +
           ShellQuoted(png.substr(0, png.size() - 4));
  return std::string("gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop ") +
         (smoothText ? "-dGraphicsAlphaBits=4 " : "") +
         "-sDEVICE=pnggray -r96 -sOutputFile=" + ShellQuoted(png) + " " + ShellQuoted(file);
}

} // namespace qrtest
