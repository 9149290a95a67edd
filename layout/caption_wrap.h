// A caption broken into lines that fit a width: at spaces where a line has
// one, between any two characters where it has none (as Japanese text is
// broken), and always at a line feed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrlayout {

// The advance of a character in millimetres at a size of one point. Text is
// drawn without kerning, so a line is as wide as its advances added up.
using TAdvance = std::function<double(char32_t)>;

double LineWidthMm(std::u32string_view line, double sizePt, const TAdvance& advance);

// The lines of text at sizePt, each at most widthMm wide. A single
// character wider than widthMm stays a line of its own (the caller sees it
// is too wide). Spaces where a line breaks are dropped.
std::vector<std::u32string> WrapCaption(std::u32string_view text, double widthMm, double sizePt,
                                        const TAdvance& advance);

} // namespace qrlayout
