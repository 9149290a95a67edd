// Label template files on any bytes, taken through the whole label run to
// the page: a template the run takes gives a PDF whose every label is
// drawn; any other is refused with a message of ours. Nothing may crash or
// loop, and no page may reach the drawing library that it refuses (its own
// words in a message mean a check of ours let the sheet through).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "cli_run.h"

namespace {

// A folder of its own for the template and the PDF, removed at the end.
struct TFolder {
  std::string Path;
  TFolder() {
    const char* tmp = std::getenv("TMPDIR");
    Path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
           "/qrmaker-label-pages-fuzz-XXXXXX";
    if (mkdtemp(Path.data()) == nullptr)
      __builtin_trap();
  }
  ~TFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TFolder own;
  const std::string& folder = own.Path;
  const std::string xml = folder + "/sheet.xml", pdf = folder + "/labels.pdf";
  std::ofstream(xml, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  unlink(pdf.c_str());
  std::istringstream rows("FIRST\nSECOND LABEL, A LONGER CAPTION 0123456789\n");
  std::ostringstream out, err;
  const int status = qrcli::RunCli(
      {"--labels", xml, "--batch", "-", "--caption", "below", "--outlines", "-o", pdf}, rows, out,
      err, false, false);
  // The drawing library's refusal comes as "cannot write PDF: cairo: ...";
  // the input cannot make up that prefix, whose folder name is random.
  if (err.str().find("cannot write " + pdf + ": cairo") != std::string::npos)
    __builtin_trap();
  if (status == qrcli::exitMade) {
    std::ifstream made(pdf, std::ios::binary);
    std::string head(5, '\0');
    if (!made.read(head.data(), 5) || head != "%PDF-")
      __builtin_trap();
  } else if (err.str().empty()) {
    __builtin_trap();
  }
  return 0;
}
