/*
 * Builds a dated bitmap path from values passed in, without reading the clock or the disk itself.
 */
#include "save_name.h"

#include <cstdio>

namespace qrapp {

std::string SaveFileName(std::string_view folder, char separator, const std::tm& local) {
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0: 126 and 11 become 26 and 12.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", local.tm_year % 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string name(folder);
  while (name.size() > 1 && name.back() == separator)
    name.pop_back(); // no doubled separator
  if (name.empty() || name.back() != separator)
    name += separator; // the root keeps its one
  return name + "QR" + stamp + ".bmp";
}

} // namespace qrapp
