// A logo on the window's symbols: a picture dropped with Shift held or
// chosen from the menu, drawn in the middle of every symbol it fits.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "drawing_style.h"

namespace qrapp {

// The window's logos are at most a quarter of the symbol's width, with one
// light module around them, as the command line's are by default.
inline constexpr int WindowLogoPercent = 25;
inline constexpr int WindowLogoMargin = 1;

// The picture over white, no larger than a logo needs; null for a null picture.
std::shared_ptr<const qr::TLogoPicture> LogoOfPicture(const QImage& picture);

// The picture of a logo file: what Qt reads (PNG, JPEG, BMP, ...), or an SVG
// rendered as the command line renders it. Null with why set when it cannot.
QImage LogoPictureOfFile(const QString& path, QString& why);

// The style that puts logo on a level H symbol of version: the largest
// width the block rule allows, at most WindowLogoPercent; the plain style
// when no width fits or there is no logo.
qr::TDrawingStyle LogoStyleFor(std::shared_ptr<const qr::TLogoPicture> logo, int version);

} // namespace qrapp
