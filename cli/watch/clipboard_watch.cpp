/*
 * Replaces this process with the watch program through execv, which returns only on failure.
 */
#include "clipboard_watch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli_errors.h"
#include "program_folder.h"
#include "usage_text.h"

namespace qrcli {

int RunClipboardWatch(const std::vector<std::string>& args, std::ostream& err) {
  const std::string program = qrread::ProgramFolder() + "/" + WatchProgramName;
  // The pointers borrow from program and args, so both must stay unchanged until execv.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Text still buffered in err would vanish with the process image.
  err.flush();
  execv(program.c_str(), argv.data());
  err << ProgramName << ": cannot start the clipboard watch " << program << ": "
      << std::strerror(errno) << '\n';
  return exitBadInput;
}

} // namespace qrcli
