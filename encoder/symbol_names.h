// How symbols, levels and modes are named to people: a level by its
// letter, a symbol by its version and level ("10-M"), a mode by its name.
#pragma once

#include <string>
#include <string_view>

namespace qr {

// The letters of the error correction levels 0..3.
inline constexpr std::string_view LevelLetters = "LMQH";

constexpr char LevelLetter(int eclevel) {
  return LevelLetters[static_cast<std::size_t>(eclevel)];
}

// The names of the segment modes, by mode index.
inline constexpr std::string_view ModeNames[] = {"numeric", "alphanumeric", "byte", "Kanji"};

constexpr std::string_view ModeName(int mode) {
  return ModeNames[mode];
}

inline std::string SymbolName(int version, int eclevel) {
  return std::to_string(version) + "-" + LevelLetter(eclevel);
}

} // namespace qr
