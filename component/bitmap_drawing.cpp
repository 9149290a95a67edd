// The component's two pictures as sheet targets (sheet_drawing.h): a
// picture sized to the sheet (Match) sizes the control with it.
#include "qrcode.h"
#include "sheet_drawing.h"

namespace qr {
namespace {

class TControlBitmap final : public TBitmapSheet {
public:
  TControlBitmap(TQRCode& code, bool match, bool transparent)
      : TBitmapSheet(code.Picture().Bitmap(), match, transparent, code.BackColor()), FCode(code) {}

protected:
  void Resize(std::int32_t width, std::int32_t height) override {
    FCode.SetWidth(width);
    FCode.SetHeight(height);
    Bitmap().SetSize(FCode.Width(), FCode.Height());
  }

private:
  TQRCode& FCode;
};

// The picture becomes a metafile only once the first piece is built.
class TControlMetafile final : public TMetafileSheet {
public:
  explicit TControlMetafile(TQRCode& code) : TMetafileSheet(code.BackColor()), FCode(code) {}

protected:
  TMetafile& Open(std::int32_t width, std::int32_t height) override {
    FCode.SetWidth(width);
    FCode.SetHeight(height);
    TMetafile& metafile = FCode.Picture().Metafile();
    metafile.SetSize(FCode.Width(), FCode.Height());
    return metafile;
  }

private:
  TQRCode& FCode;
};

} // namespace

TSheetPlan TQRCode::SheetPlan() const {
  return {SheetLayout(),
          FSymbolColor,
          FBackColor,
          FDrawingStyle,
          {FCommentUp, FCommentDown, FCommentUpLoc, FCommentDownLoc},
          FNumbering,
          FComFont};
}

std::int32_t TQRCode::DrawSheetPieces(TPoint64 origin) {
  TEncoderPieces pieces(FEncoder);
  if (FSymbolPicture == picBMP) {
    TControlBitmap target(*this, FMatch, FTransparent);
    return DrawSheet(SheetPlan(), pieces, target, origin);
  }
  TControlMetafile target(*this);
  return DrawSheet(SheetPlan(), pieces, target, origin);
}

} // namespace qr
