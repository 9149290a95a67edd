/*
 * Makes test text of any length for four modes by repeating a fixed run of characters, so a longer
 * sample always begins with the shorter ones.
 */
#include "mode_samples.h"

namespace qrtest {
namespace {

// The alphabet must not be empty, as its size is the divisor; "abc" with n = 5 gives "abcab".
std::string Cycle(const std::string& alphabet, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += alphabet[std::size_t(i) % alphabet.size()];
  return s;
}

std::string Digits(int n) {
  return Cycle("3141592653589793238", n);
}
std::string Alphanumerics(int n) {
  return Cycle("HELLO $%*+-./:WORLD", n);
}
std::string Lower(int n) {
  return Cycle("thequickbrownfoxjumps", n);
}

// Six Kanji, in Shift_JIS and in UTF-8: 漢字日本点茗.
constexpr const char* KanjiSjis[] = {"\x8a\xbf", "\x8e\x9a", "\x93\xfa",
                                     "\x96\x7b", "\x93\x5f", "\xe4\xaa"};
// Keep this in step with KanjiSjis: entry i must be the same character in both, and % 6 counts on
// six.
constexpr const char* KanjiUtf8[] = {"\xe6\xbc\xa2", "\xe5\xad\x97", "\xe6\x97\xa5",
                                     "\xe6\x9c\xac", "\xe7\x82\xb9", "\xe8\x8c\x97"};

std::string KanjiBytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += KanjiSjis[i % 6];
  return s;
}
std::string KanjiText(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += KanjiUtf8[i % 6];
  return s;
}

} // namespace

const TModeSample ModeSamples[4] = {
    {0, "numeric", Digits, Digits},
    {1, "alphanumeric", Alphanumerics, Alphanumerics},
    {2, "byte", Lower, Lower},
    {3, "Kanji", KanjiBytes, KanjiText},
};

} // namespace qrtest
