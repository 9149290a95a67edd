/*
 * Finds out whether a print server accepts a connection, by opening a stream socket and closing it
 * again without sending anything. The server text decides the route: empty tries the defaults in
 * turn, a leading slash means a local socket, and anything else is a host with an optional port. A
 * failure at any step counts as no answer.
 */
#include "print_service.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qrapp {
namespace {

bool SocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // A path as long as the array is refused too, since the copy below needs one more byte for the
  // closing zero.
  if (path.size() >= sizeof address.sun_path)
    return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

bool HostAnswers(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
    return false;
  bool connected = false;
  // A name can resolve to several addresses, such as IPv6 and IPv4; the first that connects ends
  // the loop.
  for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0)
      continue;
    connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    close(fd);
  }
  freeaddrinfo(found);
  return connected;
}

} // namespace

bool PrintServiceAnswers(const std::string& server) {
  if (server.empty())
    return SocketAnswers("/run/cups/cups.sock") || SocketAnswers("/var/run/cups/cups.sock") ||
           HostAnswers("localhost", "631");
  if (server.front() == '/')
    return SocketAnswers(server);
  const std::size_t colon = server.rfind(':');
  if (colon == std::string::npos || server.find(']', colon) != std::string::npos)
    return HostAnswers(server, "631");
  return HostAnswers(server.substr(0, colon), server.substr(colon + 1));
}

bool PrintServiceAnswers() {
  const char* server = std::getenv("CUPS_SERVER");
  return PrintServiceAnswers(server != nullptr ? server : "");
}

} // namespace qrapp
