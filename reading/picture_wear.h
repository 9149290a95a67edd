// Wear simulated on a picture before it is read back: the blur of a worn
// print or a shaky camera, and the grain of a poor sensor, of a stated
// strength, always the same for the same seed.
#pragma once

#include <cstdint>

#include "grey_picture.h"

namespace qrread {

struct TWear {
  double BlurModules = 0; // radius of the blur in modules
  int Noise = 0;          // standard deviation of the grain, in grey levels (of 255)
  std::uint32_t Seed = 1;
};

// A blur and a grain strong enough to show a symbol with no margin left
// (--check itself photographs the print: print_photo.h).
inline constexpr TWear CheckWear{0.25, 60, 1};

// The picture grained, then blurred (two box blurs, close to a Gaussian);
// modulePixels is the size of a module in the picture.
TGreyPicture Worn(const TGreyPicture& picture, const TWear& wear, double modulePixels);

} // namespace qrread
