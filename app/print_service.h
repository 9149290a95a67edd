// Whether the system's print service (CUPS) answers: with no printer listed,
// the window tells a stopped service apart from a system with no printer.
#pragma once

#include <string>

namespace qrapp {

// Connects to the CUPS scheduler where the CUPS library would: CUPS_SERVER
// (a socket path or host[:port]), else the local socket, else localhost:631.
bool PrintServiceAnswers();
// The same for one server as CUPS_SERVER names it; empty for the defaults.
bool PrintServiceAnswers(const std::string& server);

} // namespace qrapp
