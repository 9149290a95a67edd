// A clipboard in memory: what was placed on it, its text (UTF-8, converted to
// Shift_JIS as the desktop clipboard does), the watches, and the reports.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clipboard.h"
#include "sjis.h"

namespace qrtest {

class TFakeClipboard : public qr::TClipboard {
public:
  struct TPlaced {
    qr::TClipFormat Format;
    std::shared_ptr<qr::TGraphic> Graphic;
  };

  void SetGraphic(const qr::TGraphic& graphic, qr::TClipFormat format) override {
    Text.reset();
    Placed = TPlaced{format, graphic.Clone()};
  }
  void Clear() override {
    Text.reset();
    Placed.reset();
    ++Clears;
  }
  bool HasText() override { return Text.has_value(); }
  std::string AsText() override { return qr::Utf8ToShiftJis(*Text); }
  std::unique_ptr<qr::TClipboardWatch> Watch(std::function<void()> onChange) override;
  void HandleException(const std::string& message) override { Reports.push_back(message); }

  // Another program copies text, or a picture with no text.
  void CopyText(const std::string& utf8) {
    Text = utf8;
    Placed.reset();
    Notify();
  }
  void CopyPicture() {
    Text.reset();
    Notify();
  }
  int Watches() const { return static_cast<int>(FWatches.size()); }

  std::optional<std::string> Text;
  std::optional<TPlaced> Placed;
  int Clears = 0;
  int Joins = 0;
  std::vector<std::string> Reports;

private:
  class TFakeWatch;
  using TCallback = std::shared_ptr<std::function<void()>>;

  // A watch may end while the notification runs: call only those still there.
  void Notify() {
    const std::vector<TCallback> now = FWatches;
    for (const TCallback& callback : now)
      if (std::ranges::find(FWatches, callback) != FWatches.end())
        (*callback)();
  }

  std::vector<TCallback> FWatches;
};

class TFakeClipboard::TFakeWatch : public qr::TClipboardWatch {
public:
  TFakeWatch(TFakeClipboard& owner, TCallback callback)
      : FOwner(owner), FCallback(std::move(callback)) {}
  ~TFakeWatch() override { std::erase(FOwner.FWatches, FCallback); }

private:
  TFakeClipboard& FOwner;
  TCallback FCallback;
};

inline std::unique_ptr<qr::TClipboardWatch> TFakeClipboard::Watch(std::function<void()> onChange) {
  ++Joins;
  auto callback = std::make_shared<std::function<void()>>(std::move(onChange));
  FWatches.push_back(callback);
  auto watch = std::make_unique<TFakeWatch>(*this, callback);
  (*callback)(); // joining reports the content already there
  return watch;
}

} // namespace qrtest
