// What the maker window remembers between runs: the last save folder, the
// module size, where the window was, a short history of texts, and whether a
// symbol is made while typing. It also keeps a list of the windows open now,
// so that a second window does not open on top of the first.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qrapp {

class TWindowMemory {
public:
  // The texts the history keeps, newest first.
  static constexpr int HistoryLength = 10;
  // The most windows the list of open ones holds (the newest); more entries
  // in a settings file are not read, and are dropped at the next write.
  static constexpr int MaxOpenWindows = 64;
  // The largest settings file read (see ReadableSettings).
  static constexpr std::uint64_t MaxSettingsBytes = 8u << 20;
  // How far a window opens from one already open at its place.
  static constexpr QPoint OpenOffset{32, 32};

  // settings may be null: then nothing is remembered.
  explicit TWindowMemory(std::unique_ptr<QSettings> settings);
  ~TWindowMemory();
  TWindowMemory(const TWindowMemory&) = delete;
  TWindowMemory& operator=(const TWindowMemory&) = delete;

  QString SaveFolder() const; // empty when none is remembered
  void SetSaveFolder(const QString& folder);
  int Pxmag() const; // 1 to 3; 0 when none is remembered
  void SetPxmag(int pxmag);
  bool LiveMake() const; // on unless turned off
  void SetLiveMake(bool on);
  QStringList History() const;
  // Puts text first, once; the oldest falls out. A text that carries a
  // secret (a Wi-Fi network's password) is not kept.
  void AddToHistory(const QString& text);
  static bool KeptInHistory(const QString& text);

  // Where this window opens: the remembered place, or fallback when there is
  // none or shown() says no screen shows it, moved on by OpenOffset while
  // another open window lies there. The place is kept as this window's until
  // Close.
  QPoint OpenAt(QPoint fallback, const std::function<bool(QPoint)>& shown);
  // The window moved: its place in the list of open ones.
  void Moved(QPoint at);
  // Remembers at as the place for the next run and leaves the list.
  void Close(QPoint at);

  // Whether a window of size placed at at shows on one of the screens (their
  // available areas): its centre on the screen, which it overlaps. Counted
  // in 64 bits, so a place near the ends of int cannot wrap onto a screen.
  static bool Shown(QPoint at, QSize size, const QList<QRect>& screens);

private:
  QVariant Value(const char* key) const;
  void SetValue(const char* key, const QVariant& value);
  QStringList OpenWindows() const; // "id@x,y" of the windows open now
  void SetOpenWindows(const QStringList& windows);

  std::unique_ptr<QSettings> FSettings;
  QString FId; // this window in the list of open ones: process and serial number
  bool FOpen = false;
};

// The settings in file (INI), or null when the file is larger than
// TWindowMemory::MaxSettingsBytes or is not a regular file (a FIFO would
// stop the start for good, a device never end its reading): then the window
// remembers nothing this run and the file is left as it is. A file not
// written yet is fine.
std::unique_ptr<QSettings> ReadableSettings(const QString& file);

} // namespace qrapp
