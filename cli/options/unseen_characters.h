// Characters a file name must not hide: spaces that are not the space,
// characters that take no room, and the controls of writing direction,
// which can make a name look like another (U+202E before "gnp.exe" shows
// it as "exe.png").
#pragma once

#include <string>

namespace qrcli {

// utf8 with every space other than U+0020 and U+3000 (NO-BREAK SPACE, the
// typographic spaces) as U+0020, and every invisible character and control
// (zero-width characters, direction marks, embeddings, overrides and
// isolates, the C1 controls, soft hyphen, byte-order mark) as '_'.
std::string WithSeenCharacters(const std::string& utf8);

} // namespace qrcli
