// The file types the maker window saves its symbol as, and the writing.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "file_format.h"
#include "qrcode.h"

namespace qrapp {

struct TSaveFormatInfo {
  qr::TFileFormat Format;
  const char* Suffix;         // without the dot, lower case
  const char8_t* Description; // the save dialog's name of the type
};

// BMP first: it is what the window always saved and the dialog's default.
std::span<const TSaveFormatInfo> SaveFormats();
// The dialog's filter of a type: "description (*.suffix)".
QString SaveFilter(const TSaveFormatInfo& format);
// The type a file name's ending asks for (any letter case), if one is known.
std::optional<qr::TFileFormat> SaveFormatOfName(const QString& path);

// Writes the symbol of code to path with the project's writers, at the
// picture's physical size (one pixel is 1/96 inch): BMP and PNG from its
// bitmap, SVG, EMF and PDF (the print module the command line writes PDF
// with, its texts in embedded fonts) from a recording of the same symbol,
// after which code draws its bitmap again. An existing file is replaced only once the new one is
// complete. Throws std::runtime_error (std::system_error with the system's
// reason) when the file cannot be written.
void WriteSymbolFile(qr::TQRCode& code, qr::TFileFormat format, const std::string& path);

} // namespace qrapp
