// The fontconfig calls of the font matcher.
#include <fontconfig/fontconfig.h>

#include "lazy_library.h"

namespace {
// The entry points below share this one object, so the first call to any of them opens the library
// and the first call of another name only adds its own lookup. An entry keeps its address in a
// function-local static: after that lookup it no longer takes the mutex, and threads racing on the
// first call wait for a single result. A lookup that throws leaves the static unset, and the next
// call tries again. Callers can therefore get std::runtime_error out of a C function such as
// FcConfigCreate. TLazyLibrary never closes its handle, which keeps the stored addresses valid.
qr::lazy::TLazyLibrary Fontconfig(QRMAKER_SONAME_FONTCONFIG);
} // namespace

// clang-format off
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigCreate, (void), ())
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigDestroy, (FcConfig* config), (config))
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigReference, (FcConfig* config), (config))
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigAppFontAddDir, (FcConfig* config, const FcChar8* dir),
                   (config, dir))
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigParseAndLoadFromMemory,
                   (FcConfig* config, const FcChar8* buffer, FcBool complain),
                   (config, buffer, complain))
QRMAKER_LAZY_ENTRY(Fontconfig, FcConfigSubstitute, (FcConfig* config, FcPattern* p, FcMatchKind kind),
                   (config, p, kind))
QRMAKER_LAZY_ENTRY(Fontconfig, FcDefaultSubstitute, (FcPattern* pattern), (pattern))
QRMAKER_LAZY_ENTRY(Fontconfig, FcFontSort,
                   (FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result),
                   (config, p, trim, csp, result))
QRMAKER_LAZY_ENTRY(Fontconfig, FcFontSetDestroy, (FcFontSet* s), (s))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternCreate, (void), ())
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternDestroy, (FcPattern* p), (p))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternAddBool, (FcPattern* p, const char* object, FcBool b),
                   (p, object, b))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternAddInteger, (FcPattern* p, const char* object, int i),
                   (p, object, i))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternAddString,
                   (FcPattern* p, const char* object, const FcChar8* s), (p, object, s))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternGetCharSet,
                   (const FcPattern* p, const char* object, int n, FcCharSet** c), (p, object, n, c))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternGetInteger,
                   (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i))
QRMAKER_LAZY_ENTRY(Fontconfig, FcPatternGetString,
                   (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))
QRMAKER_LAZY_ENTRY(Fontconfig, FcCharSetCopy, (FcCharSet* src), (src))
QRMAKER_LAZY_ENTRY(Fontconfig, FcCharSetDestroy, (FcCharSet* fcs), (fcs))
QRMAKER_LAZY_ENTRY(Fontconfig, FcCharSetHasChar, (const FcCharSet* fcs, FcChar32 ucs4), (fcs, ucs4))
// clang-format on
