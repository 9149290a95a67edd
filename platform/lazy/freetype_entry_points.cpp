// The FreeType calls of the font engine.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "lazy_library.h"

namespace {
// Constructing this only stores the name. The entry points are extern "C" functions under
// FreeType's own names, so a call to FT_Load_Glyph is written as usual and the linker binds it to
// the definition below. An error inside FreeType still comes back as its FT_Error, but a library
// that cannot be loaded surfaces as std::runtime_error from whichever entry is called first. When
// the library itself is not linked, a further FreeType function needs its own entry here.
qr::lazy::TLazyLibrary FreeType(QRMAKER_SONAME_FREETYPE);
} // namespace

// clang-format off
QRMAKER_LAZY_ENTRY(FreeType, FT_Init_FreeType, (FT_Library* alibrary), (alibrary))
QRMAKER_LAZY_ENTRY(FreeType, FT_Done_FreeType, (FT_Library library), (library))
QRMAKER_LAZY_ENTRY(FreeType, FT_New_Face,
                   (FT_Library library, const char* filepathname, FT_Long face_index, FT_Face* aface),
                   (library, filepathname, face_index, aface))
QRMAKER_LAZY_ENTRY(FreeType, FT_Done_Face, (FT_Face face), (face))
QRMAKER_LAZY_ENTRY(FreeType, FT_Set_Pixel_Sizes,
                   (FT_Face face, FT_UInt pixel_width, FT_UInt pixel_height),
                   (face, pixel_width, pixel_height))
QRMAKER_LAZY_ENTRY(FreeType, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
QRMAKER_LAZY_ENTRY(FreeType, FT_Get_Sfnt_Table, (FT_Face face, FT_Sfnt_Tag tag), (face, tag))
QRMAKER_LAZY_ENTRY(FreeType, FT_Load_Glyph,
                   (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags),
                   (face, glyph_index, load_flags))
QRMAKER_LAZY_ENTRY(FreeType, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode render_mode),
                   (slot, render_mode))
QRMAKER_LAZY_ENTRY(FreeType, FT_GlyphSlot_Embolden, (FT_GlyphSlot slot), (slot))
QRMAKER_LAZY_ENTRY(FreeType, FT_GlyphSlot_Oblique, (FT_GlyphSlot slot), (slot))
QRMAKER_LAZY_ENTRY(FreeType, FT_MulFix, (FT_Long a, FT_Long b), (a, b))
// clang-format on
