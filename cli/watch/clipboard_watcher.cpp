#include "clipboard_watcher.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include "cli_errors.h"
#include "cli_options.h"
#include "clipboard_watch.h"
#include "display_start.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"
#include "qt_clipboard.h"
#include "symbols_from_data.h"

namespace qrcli {
namespace {

bool HasDesktop() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int WatchClipboard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TCliOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EUsageError& e) {
    err << ProgramName << ": " << e.what() << '\n';
    return exitBadInput;
  }
  if (!options.WatchClipboard) {
    err << ProgramName << ": " << WatchProgramName << " is run by qrmaker-cli --watch-clipboard\n";
    return exitBadInput;
  }
  if (!HasDesktop()) {
    err << ProgramName
        << ": no desktop clipboard to watch: DISPLAY and WAYLAND_DISPLAY are unset\n";
    return exitBadInput;
  }
  // Under XWayland the X clipboard is shared with Wayland programs and tells
  // a window-less program of every change; Wayland itself tells only the
  // program that has the focus.
  if (std::getenv("DISPLAY") != nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "xcb", 0);
  // Qt reads options of its own from the command line; it gets none of ours.
  int qtArgc = 1;
  char qtName[] = "qrmaker-cli";
  char* qtArgv[] = {qtName, nullptr};
  auto start = std::make_unique<qr::TDisplayStart>(
      std::string(ProgramName) + ": cannot connect to the display " + qr::DisplayName() +
          " to watch its clipboard",
      exitBadInput);
  QGuiApplication app(qtArgc, qtArgv);
  start.reset();

  qr::TQtClipboard clipboard(
      [&err](const std::string& message) { err << ProgramName << ": " << message << '\n'; });
  qr::TMemoryGraphicsFactory graphics;
  auto watcher = std::make_unique<qr::TQRCode>(graphics, &clipboard);
  // The watcher only takes the text; the symbols are made with the options below.
  watcher->SetSymbolDebug(true);
  watcher->SetOnChangedCode({"MakeSymbols", [&](qr::TQRCode& sender, bool watch) {
                               if (!watch)
                                 return;
                               const int status = MakeSymbolsFromData(
                                   options, {sender.Code(), sender.Charset()}, out, err);
                               out.flush();
                               if (status == exitMade && options.OutputFile)
                                 err << ProgramName << ": wrote " << *options.OutputFile << '\n';
                             }});
  watcher->SetClipWatch(true);
  err << ProgramName
      << ": watching the clipboard; each text copied from now on is made into symbols. "
         "Ctrl+C ends.\n";
  return app.exec();
}

} // namespace qrcli
