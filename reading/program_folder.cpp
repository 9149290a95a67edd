/*
 * Cuts the program's own name off its /proc link.
 */
#include "program_folder.h"

#include <unistd.h>

#include <climits>

namespace qrread {

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    return ".";
  // readlink writes no ending zero, so n bounds the string.
  const std::string self(path, std::size_t(n));
  return self.substr(0, self.find_last_of('/'));
}

} // namespace qrread
