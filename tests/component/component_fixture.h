// A component drawing on fake graphics, with every watch event logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fake_graphics.h"
#include "qrcode.h"

namespace qrtest {

// Owns a component on fake graphics and logs its four code and paint events into one list, so
// tests can check which fired and in what order.
struct TComponentFixture {
  TFakeFactory Graphics;
  std::unique_ptr<qr::TQRCode> Q;
  std::vector<std::string> Events;

  explicit TComponentFixture(qr::TClipboard* clipboard = nullptr)
      : Q(std::make_unique<qr::TQRCode>(Graphics, clipboard)) {
    // The handlers capture this, so the fixture must stay where it was constructed.
    auto log = [this](const char* name) {
      return qr::TNotifyWatchEvent{name, [this, name](qr::TQRCode&, bool watch) {
                                     Events.push_back(std::string(name) + (watch ? "(watch)" : ""));
                                   }};
    };
    Q->SetOnChangeCode(log("ChangeCode"));
    Q->SetOnPaintSymbol(log("PaintSymbol"));
    Q->SetOnPaintedSymbol(log("PaintedSymbol"));
    Q->SetOnChangedCode(log("ChangedCode"));
  }

  int Regenerations() const {
    // Runs started by the watch are logged as "PaintSymbol(watch)" and are not counted.
    int n = 0;
    for (const std::string& e : Events)
      n += e == "PaintSymbol";
    return n;
  }

  // Null when the picture is empty or holds a metafile.
  TFakeBitmap* Bitmap() const { return dynamic_cast<TFakeBitmap*>(Q->Picture().Graphic()); }
};

} // namespace qrtest
