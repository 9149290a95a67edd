// qrmaker: the QR Code maker window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "display_start.h"
#include "main_window.h"
#include "translation.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs("qrmaker: ディスプレイがありません (no display: DISPLAY and WAYLAND_DISPLAY are "
               "unset); qrmaker-cli works without one\n",
               stderr);
    return 1;
  }
  // A display that is named but cannot be reached ends the start as no display does.
  std::optional<qr::TDisplayStart> start(std::in_place,
                                         "qrmaker: ディスプレイ " + qr::DisplayName() +
                                             " に接続できません (cannot connect to display " +
                                             qr::DisplayName() + ")",
                                         1);
  QApplication app(argc, argv);
  start.reset();
  qrapp::InstallJapaneseQtTranslation(app);
  auto* form = new qrapp::TForm1();
  form->setAttribute(Qt::WA_DeleteOnClose); // closing the window releases it and ends the program
  form->show();
  return app.exec();
}
