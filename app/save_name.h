// The name the save command proposes for a picture.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace qrapp {

// folder + separator + "QR" + local time as yymmddhhnnss + ".bmp",
// e.g. "/home/me/Pictures/QR261216093005.bmp".
std::string SaveFileName(std::string_view folder, char separator, const std::tm& local);

} // namespace qrapp
