#include "micro_tables.h"

namespace qr {
namespace {

// M1 writes digits only and has no mode indicator; M2 adds alphanumeric
// with a one-bit indicator; M3 and M4 have all four modes.
constexpr std::array<TMicroVersion, MicroVersions + 1> Rows = {{
    {},
    {11, {0, {0, 0, 0, 0}, {3, 0, 0, 0}, 3}, {{{0, 20, 3, 2}, {}, {}}}},
    {13, {1, {0, 1, 0, 0}, {4, 3, 0, 0}, 5}, {{{1, 40, 5, 5}, {2, 32, 4, 6}, {}}}},
    {15, {2, {0, 1, 2, 3}, {5, 4, 4, 3}, 7}, {{{3, 84, 11, 6}, {4, 68, 9, 8}, {}}}},
    {17,
     {3, {0, 1, 2, 3}, {6, 5, 5, 4}, 9},
     {{{5, 128, 16, 8}, {6, 112, 14, 10}, {7, 80, 10, 14}}}},
}};

} // namespace

const std::array<TMicroVersion, MicroVersions + 1>& MicroVersionRows() {
  return Rows;
}

} // namespace qr
