/*
 * Hands PDF and EPS work to qrread and turns its runtime errors into EInputError, while EReadError
 * passes through unchanged.
 */
#include "print_file.h"

#include <stdexcept>

#include "cli_errors.h"
#include "cli_limits.h"
#include "read_error.h"

namespace qrcli {

void WritePrintFile(const qr::TRecordedMetafile& metafile, const std::string& path, TPrintKind kind,
                    qr::TBackground background, qr::TResolution resolution) {
  try {
    qrread::WritePageFile(metafile, path, kind, background, resolution);
  } catch (const qrread::EReadError&) {
    throw; // the module could not be loaded: reported as such
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

TGreyPage RenderPdfFile(const std::string& path, double pixelsPerPoint) {
  try {
    return qrread::RenderPdfPage(path, pixelsPerPoint, MaxPicturePixels);
  } catch (const qrread::EReadError&) {
    // Handlers are tried in order, so this one has to stand before the general one, which could
    // otherwise take the error and rewrap it.
    throw;
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace qrcli
