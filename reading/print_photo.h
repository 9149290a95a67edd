// A printed symbol as a phone photographs it: the picture as printed, seen
// small (about three pixels a module), turned, from an angle, under light
// that falls off across it, out of focus and saved as JPEG. Each condition
// is one variant, always the same; --check reads every variant.
#pragma once

#include <cstdint>
#include <span>

#include "grey_picture.h"

namespace qrread {

struct TPhotoVariant {
  const char* Name;
  double ModulePixels = 3; // pixels a module in the photo
  double TurnDegrees = 0;  // the symbol's turn in the photo
  double Tilt = 1;         // perspective: the near edge's width over the far edge's
  double LightFall = 0;    // the share of the light lost from one corner to the other
  double Flare = 0;        // light scattered over the whole photo, a share of white
  double BlurPixels = 0;   // the focus blur, a Gaussian's deviation in photo pixels
  int Noise = 0;           // the sensor's grain, a deviation in grey levels
  int JpegQuality = 0;     // 1..100 as libjpeg's quality; 0 none
};

// The conditions --check photographs a symbol in.
std::span<const TPhotoVariant> PhotoVariants();

// The printed picture (modulePixels pixels a module) photographed as the
// variant says, on white paper.
TGreyPicture Photographed(const TGreyPicture& print, double modulePixels,
                          const TPhotoVariant& variant);

// The picture saved as JPEG at quality (1..100) and decoded again: each
// 8 x 8 block's cosine transform quantised by the standard luminance table
// scaled as libjpeg scales it.
void JpegRoundTrip(TGreyPicture& picture, int quality);

} // namespace qrread
