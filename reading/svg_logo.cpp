#include "svg_logo.h"

#include <algorithm>
#include <cctype>

#include "embedded_image.h"
#include "loaded_module.h"
#include "modules/svg_render_module.h"
#include "read_error.h"

namespace qrread {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    ++at;
  return at;
}

// A reference that stays inside the document.
bool StaysInside(std::string_view target) {
  return target.starts_with("#") || target.starts_with("data:") || target.empty();
}

// The value after each "href" attribute (href, xlink:href, any prefix):
// the first reference that leaves the document.
std::string OutsideHref(std::string_view svg) {
  for (std::size_t at = svg.find("href"); at != std::string_view::npos;
       at = svg.find("href", at + 4)) {
    std::size_t value = SkipSpaces(svg, at + 4);
    if (value >= svg.size() || svg[value] != '=')
      continue;
    value = SkipSpaces(svg, value + 1);
    if (value >= svg.size() || (svg[value] != '"' && svg[value] != '\''))
      continue;
    const std::size_t end = svg.find(svg[value], value + 1);
    const std::string_view target =
        svg.substr(value + 1, end == std::string_view::npos ? end : end - value - 1);
    if (!StaysInside(target))
      return std::string(target.substr(0, 80));
  }
  return {};
}

// The target of each url( ... ), quoted or not.
std::string OutsideUrl(std::string_view svg) {
  for (std::size_t at = svg.find("url("); at != std::string_view::npos;
       at = svg.find("url(", at + 4)) {
    std::size_t value = SkipSpaces(svg, at + 4);
    if (value < svg.size() && (svg[value] == '"' || svg[value] == '\''))
      ++value;
    const std::string_view target = svg.substr(value, svg.find_first_of(")\"'", value) - value);
    if (!StaysInside(target))
      return "url(" + std::string(target.substr(0, 80)) + ")";
  }
  return {};
}

} // namespace

std::string SvgLogoProblem(std::string_view svg) {
  const std::string lower = Lower(svg);
  if (lower.find("<!entity") != std::string::npos)
    return "it declares an entity";
  if (lower.find("@import") != std::string::npos)
    return "it imports a style sheet";
  if (const std::string href = OutsideHref(lower); !href.empty())
    return "it refers to " + href + " outside itself";
  if (const std::string url = OutsideUrl(lower); !url.empty())
    return "it refers to " + url + " outside itself";
  return {};
}

qr::TPixelImage RenderSvgLogo(std::span<const std::uint8_t> svg) {
  const std::string problem =
      SvgLogoProblem({reinterpret_cast<const char*>(svg.data()), svg.size()});
  if (!problem.empty())
    throw EReadError("an SVG logo is refused when " + problem);
  static const auto render = reinterpret_cast<qrmaker_render_svg_function>(
      ModuleEntry(SvgModuleName, SvgEntryName, "SVG renderer for SVG logos"));
  qr::TPixelImage picture;
  const auto keep = [](void* context, const unsigned char* rgb, int width, int height) {
    *static_cast<qr::TPixelImage*>(context) = qr::PixelImageOfRgb(rgb, width, height);
  };
  char error[256] = "";
  if (render(svg.data(), svg.size(), SvgLogoPixels, keep, &picture, error, sizeof error) != 0)
    throw EReadError(error);
  return picture;
}

} // namespace qrread
