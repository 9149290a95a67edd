#include "display_start.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qr {
namespace {

// A message's context cannot be copied; its texts point into the caller's
// code and stay valid, so they are kept and the context is built again.
struct THeldMessage {
  QtMsgType Type;
  const char* File;
  int Line;
  const char* Function;
  const char* Category;
  QString Text;
};

// One start at a time: the handler is a plain function, so its state is here.
std::string FailureLine;
int FailureStatus = 1;
std::vector<THeldMessage> Held;
QtMessageHandler Previous = nullptr;

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const std::string line = FailureLine + "\n";
    // Only what is safe on the way out: the process is in Qt's fatal path.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(FailureStatus);
  }
  Held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

TDisplayStart::TDisplayStart(std::string failureLine, int status) {
  FailureLine = std::move(failureLine);
  FailureStatus = status;
  Held.clear();
  Previous = qInstallMessageHandler(HoldOrFail);
}

TDisplayStart::~TDisplayStart() {
  qInstallMessageHandler(Previous);
  for (const THeldMessage& message : Held) {
    const QMessageLogContext context(message.File, message.Line, message.Function,
                                     message.Category);
    if (Previous != nullptr)
      Previous(message.Type, context, message.Text);
    else
      std::fprintf(stderr, "%s\n",
                   qPrintable(qFormatLogMessage(message.Type, context, message.Text)));
  }
  Held.clear();
}

std::string DisplayName() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return {};
}

} // namespace qr
