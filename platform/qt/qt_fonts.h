// Fonts for Qt widgets named the way the component names them.
#pragma once

#include <QFont>
#include <string_view>

namespace qr {

// The face a Windows face name stands for on this system (see font_names.h),
// at a size in pixels.
QFont FontForFace(std::u32string_view face, int pixelSize);

} // namespace qr
