// The image control the QR Code component is: a picture plus the control's
// size and display flags. Display adapters observe it through Changed().
#pragma once

#include <functional>
#include <memory>

#include "graphics.h"

namespace qr {

// Holds nothing, a bitmap or a metafile.
class TPicture {
public:
  explicit TPicture(TGraphicsFactory& factory) : FFactory(factory) {}

  TGraphic* Graphic() const { return FGraphic.get(); }
  TBitmap* AsBitmap() const { return dynamic_cast<TBitmap*>(FGraphic.get()); }
  TMetafile* AsMetafile() const { return dynamic_cast<TMetafile*>(FGraphic.get()); }

  // The bitmap; any other content (or none) is replaced by an empty bitmap first.
  TBitmap& Bitmap();
  // The metafile; any other content is replaced by an empty metafile first.
  TMetafile& Metafile();
  void Assign(std::unique_ptr<TGraphic> graphic) { FGraphic = std::move(graphic); }
  void Clear() { FGraphic.reset(); }

  TGraphicsFactory& Factory() const { return FFactory; }

private:
  TGraphicsFactory& FFactory;
  std::unique_ptr<TGraphic> FGraphic;
};

class TImage {
public:
  explicit TImage(TGraphicsFactory& factory) : FPicture(factory) {}
  virtual ~TImage() = default;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Negative sizes are taken as 0.
  void SetWidth(int value);
  void SetHeight(int value);

  bool AutoSize() const { return FAutoSize; }
  // Switching AutoSize on sizes the control to its picture at once.
  void SetAutoSize(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  // Asks the display to repaint, through the hook a display adapter set.
  virtual void Invalidate() {
    if (FOnInvalidate)
      FOnInvalidate();
  }
  // The component knows no display: a display adapter hooks its repaint here.
  void SetOnInvalidate(std::function<void()> hook) { FOnInvalidate = std::move(hook); }

private:
  void AdjustSize();

  TPicture FPicture;
  int FWidth = 105;
  int FHeight = 105;
  bool FAutoSize = false;
  bool FStretch = false;
  bool FVisible = true;
  std::function<void()> FOnInvalidate;
};

// Switches the control's AutoSize and Stretch off for a scope and restores
// them (Stretch, then AutoSize) on every path, so that drawing and turning
// the picture work at the picture's own size.
class TFixedSizing {
public:
  explicit TFixedSizing(TImage& image)
      : FImage(image), FAutoSize(image.AutoSize()), FStretch(image.Stretch()) {
    FImage.SetAutoSize(false);
    FImage.SetStretch(false);
  }
  ~TFixedSizing() {
    FImage.SetStretch(FStretch);
    FImage.SetAutoSize(FAutoSize);
  }
  TFixedSizing(const TFixedSizing&) = delete;
  TFixedSizing& operator=(const TFixedSizing&) = delete;

private:
  TImage& FImage;
  bool FAutoSize;
  bool FStretch;
};

} // namespace qr
