// The checks of a command line that look at more than one option.
#pragma once

#include "cli_options.h"

namespace qrcli {

// The resolution of the output, in dots per inch (96 unless --dpi).
int DpiOf(const TCliOptions& options);
// Whether the output is a BMP or PNG file.
bool IsBitmapPicture(const TCliOptions& options);

// --module-mm as whole pixels per module at the resolution: sets Pxmag.
// Throws EUsageError with --pxmag too, or for a bitmap whose module would
// be more than 10 % off the size asked for.
void ResolveModuleSize(TCliOptions& options);

// A picture file (.bmp, .png or a vector format) made with no --pxmag,
// --module-mm or style gets modules a phone reads from a screen: 4 pixels
// at 96 dpi, about 1 mm, and at another --dpi the whole pixels nearest that
// size, 4 to 10. The netpbm forms keep the module grid at 1 pixel a module.
void ChooseDefaultModuleSize(TCliOptions& options);

// The comment font is --font-size points at --dpi: throws EUsageError when
// that is more than MaxFontPixels high.
void CheckFontPixels(const TCliOptions& options);

// Checks the options of a batch and turns --output into the name pattern of
// its files (see BatchNamePattern). Throws EUsageError.
void CheckBatch(TCliOptions& options);

// The data comes from the clipboard: throws EUsageError for TEXT or --input.
void CheckClipboardWatch(const TCliOptions& options);

// Styles and logos are drawn into a picture of a QR Code symbol: throws
// EUsageError without one, for --logo-size or --logo-margin without --logo,
// or for shaped modules of fewer pixels than a curve needs. Without
// --pxmag, sets Pxmag to StyledPxmag.
void CheckStyle(TCliOptions& options);

// Vector pictures are never turned or mirrored: throws EUsageError for
// --angle (other than 0) or --reverse with a vector output file.
void CheckVectorOutput(const TCliOptions& options);

} // namespace qrcli
