// A program of someone else's that makes a QR Code picture with the installed library.
#include <qrmaker/memory_graphics_factory.h>
#include <qrmaker/png_file.h>
#include <qrmaker/qrcode.h>

int main(int argc, char** argv) {
  qr::TMemoryGraphicsFactory graphics; // in-memory bitmaps
  qr::TQRCode code(graphics);
  code.SetMatch(true); // size the picture to the symbol
  code.SetPxmag(4);    // 4 pixels per module
  code.SetEclevel(2);  // level Q
  code.SetVersion(3);
  code.SetCode("Hello from C++"); // Shift_JIS bytes; draws at once
  qr::WritePngFile(*code.Picture().AsBitmap(), argc > 1 ? argv[1] : "hello.png");
  return code.SymbolDisped() ? 0 : 1;
}
