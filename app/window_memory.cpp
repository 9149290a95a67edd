#include "window_memory.h"

#include <QFile>
#include <QSet>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include "input_file.h"

namespace qrapp {
namespace {

constexpr const char* SaveFolderKey = "SaveFolder";
constexpr const char* PxmagKey = "Pxmag";
constexpr const char* LiveMakeKey = "LiveMake";
constexpr const char* HistoryKey = "History";
constexpr const char* PositionKey = "Position";
constexpr const char* OpenWindowsKey = "OpenWindows";

bool ProcessAlive(qint64 pid) {
  return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// "pid.serial@x,y": the window's process and place.
struct TOpenWindow {
  qint64 Pid = 0;
  QString Id;
  QPoint At;
};

std::optional<TOpenWindow> ParseOpenWindow(const QString& entry) {
  const QStringList idAndPlace = entry.split('@');
  if (idAndPlace.size() != 2)
    return std::nullopt;
  const QStringList xy = idAndPlace[1].split(',');
  bool pidOk = false, xOk = false, yOk = false;
  TOpenWindow window{idAndPlace[0].section('.', 0, 0).toLongLong(&pidOk), idAndPlace[0],
                     QPoint(xy.value(0).toInt(&xOk), xy.value(1).toInt(&yOk))};
  if (!pidOk || !xOk || !yOk || xy.size() != 2)
    return std::nullopt;
  return window;
}

QString OpenWindowEntry(const QString& id, QPoint at) {
  return QStringLiteral("%1@%2,%3").arg(id).arg(at.x()).arg(at.y());
}

int NextSerial() {
  static int serial = 0;
  return ++serial;
}

} // namespace

// QSettings reads its file as it is made: the check comes first.
std::unique_ptr<QSettings> ReadableSettings(const QString& file) {
  try {
    qr::CheckInputFile(QFile::encodeName(file).toStdString(),
                       {"settings file", TWindowMemory::MaxSettingsBytes, false}, true);
  } catch (const std::runtime_error& e) {
    qWarning("%s; nothing is remembered this time", e.what());
    return nullptr;
  }
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

TWindowMemory::TWindowMemory(std::unique_ptr<QSettings> settings)
    : FSettings(std::move(settings)),
      FId(QStringLiteral("%1.%2").arg(qint64(getpid())).arg(NextSerial())) {}

TWindowMemory::~TWindowMemory() {
  if (FOpen) {
    QStringList windows = OpenWindows();
    windows.removeIf([this](const QString& e) { return e.startsWith(FId + '@'); });
    SetOpenWindows(windows);
  }
}

QVariant TWindowMemory::Value(const char* key) const {
  if (!FSettings)
    return {};
  FSettings->sync(); // another window may have written since
  return FSettings->value(QLatin1String(key));
}

// Written through at once, so that a window opened next (in this program or
// another) reads it. The file holds texts the user made, so only its owner
// may read it.
void TWindowMemory::SetValue(const char* key, const QVariant& value) {
  if (!FSettings)
    return;
  FSettings->setValue(QLatin1String(key), value);
  FSettings->sync();
  QFile::setPermissions(FSettings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QString TWindowMemory::SaveFolder() const {
  return Value(SaveFolderKey).toString();
}
void TWindowMemory::SetSaveFolder(const QString& folder) {
  SetValue(SaveFolderKey, folder);
}

int TWindowMemory::Pxmag() const {
  const int pxmag = Value(PxmagKey).toInt();
  return pxmag >= 1 && pxmag <= 3 ? pxmag : 0;
}
void TWindowMemory::SetPxmag(int pxmag) {
  SetValue(PxmagKey, pxmag);
}

bool TWindowMemory::LiveMake() const {
  const QVariant on = Value(LiveMakeKey);
  return !on.isValid() || on.toBool();
}
void TWindowMemory::SetLiveMake(bool on) {
  SetValue(LiveMakeKey, on);
}

QStringList TWindowMemory::History() const {
  QStringList history = Value(HistoryKey).toStringList();
  history.removeAll(QString());
  return history.mid(0, HistoryLength);
}

// A Wi-Fi network's text carries its password: it is never written to the
// settings file.
bool TWindowMemory::KeptInHistory(const QString& text) {
  return !text.isEmpty() && !text.startsWith(QLatin1String("WIFI:"), Qt::CaseInsensitive);
}

void TWindowMemory::AddToHistory(const QString& text) {
  if (!KeptInHistory(text))
    return;
  QStringList history = History();
  history.removeAll(text);
  history.prepend(text);
  SetValue(HistoryKey, history.mid(0, HistoryLength));
}

// The newest entries first, each window once (its last place), only those
// of live processes, at most MaxOpenWindows: each entry is looked at once.
QStringList TWindowMemory::OpenWindows() const {
  const QStringList entries = Value(OpenWindowsKey).toStringList();
  QStringList alive;
  QSet<QString> seen;
  for (auto it = entries.crbegin(); it != entries.crend() && alive.size() < MaxOpenWindows; ++it) {
    const std::optional<TOpenWindow> window = ParseOpenWindow(*it);
    if (!window || seen.contains(window->Id))
      continue;
    seen.insert(window->Id);
    if (ProcessAlive(window->Pid))
      alive.prepend(*it);
  }
  return alive;
}

void TWindowMemory::SetOpenWindows(const QStringList& windows) {
  SetValue(OpenWindowsKey, windows);
}

QPoint TWindowMemory::OpenAt(QPoint fallback, const std::function<bool(QPoint)>& shown) {
  const QVariant remembered = Value(PositionKey);
  QPoint at =
      remembered.isValid() && remembered.canConvert<QPoint>() ? remembered.toPoint() : fallback;
  if (!shown(at))
    at = fallback;
  QStringList windows = OpenWindows();
  // Each step moves past one taken place, so there are no more steps than
  // windows; a place so far out that a step would overflow stays.
  std::set<std::pair<int, int>> taken;
  for (const QString& entry : windows) {
    const QPoint place = ParseOpenWindow(entry)->At;
    taken.emplace(place.x(), place.y());
  }
  while (taken.contains({at.x(), at.y()}) &&
         std::int64_t(at.x()) + OpenOffset.x() <= std::numeric_limits<int>::max() &&
         std::int64_t(at.y()) + OpenOffset.y() <= std::numeric_limits<int>::max())
    at += OpenOffset;
  windows << OpenWindowEntry(FId, at);
  // The oldest fall out once the list is full.
  while (windows.size() > MaxOpenWindows)
    windows.removeFirst();
  SetOpenWindows(windows);
  FOpen = true;
  return at;
}

bool TWindowMemory::Shown(QPoint at, QSize size, const QList<QRect>& screens) {
  const std::int64_t left = at.x(), top = at.y();
  const std::int64_t right = left + std::max(size.width(), 1);  // past the last column
  const std::int64_t bottom = top + std::max(size.height(), 1); // past the last row
  const std::int64_t centreX = left + (right - left) / 2, centreY = top + (bottom - top) / 2;
  for (const QRect& screen : screens) {
    const std::int64_t sLeft = screen.x(), sTop = screen.y();
    const std::int64_t sRight = sLeft + screen.width(), sBottom = sTop + screen.height();
    const bool centreOn =
        centreX >= sLeft && centreX < sRight && centreY >= sTop && centreY < sBottom;
    const bool overlaps = left < sRight && right > sLeft && top < sBottom && bottom > sTop;
    if (centreOn && overlaps)
      return true;
  }
  return false;
}

void TWindowMemory::Moved(QPoint at) {
  if (!FOpen)
    return;
  QStringList windows = OpenWindows();
  windows.removeIf([this](const QString& e) { return e.startsWith(FId + '@'); });
  windows << OpenWindowEntry(FId, at);
  SetOpenWindows(windows);
}

void TWindowMemory::Close(QPoint at) {
  SetValue(PositionKey, at);
  QStringList windows = OpenWindows();
  windows.removeIf([this](const QString& e) { return e.startsWith(FId + '@'); });
  SetOpenWindows(windows);
  FOpen = false;
}

} // namespace qrapp
