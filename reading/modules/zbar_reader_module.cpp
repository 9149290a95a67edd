#include <zbar.h>

#include <memory>
#include <optional>

#include "abort_guard.h"
#include "zbar_module.h"

// zbar's header puts its C interface in a namespace when it is read as C++.
using namespace zbar;

namespace {

struct TScannerFree {
  void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct TImageFree {
  void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};

// Hands the corners of one decoded symbol to the caller; one whose place zbar
// does not give as four corners is of no use and left out.
void Report(const zbar_symbol_t* symbol, qrmaker_zbar_found found, void* context) {
  if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE || zbar_symbol_get_loc_size(symbol) != 4)
    return;
  int corners[8];
  for (unsigned k = 0; k < 4; ++k) {
    corners[2 * k] = zbar_symbol_get_loc_x(symbol, k);
    corners[2 * k + 1] = zbar_symbol_get_loc_y(symbol, k);
  }
  found(context, corners);
}

// A grey picture scanned for QR Code symbols alone (their bytes as they are
// with binary); nothing when zbar cannot make its objects or the scan fails.
// The image, which holds the results, goes before its scanner.
struct TScan {
  std::unique_ptr<zbar_image_scanner_t, TScannerFree> Scanner;
  std::unique_ptr<zbar_image_t, TImageFree> Image;
};

std::optional<TScan> Scan(const unsigned char* grey, int width, int height, bool binary) {
  if (width <= 0 || height <= 0)
    return std::nullopt;
  TScan scan{std::unique_ptr<zbar_image_scanner_t, TScannerFree>(zbar_image_scanner_create()),
             std::unique_ptr<zbar_image_t, TImageFree>(zbar_image_create())};
  if (!scan.Scanner || !scan.Image)
    return std::nullopt;
  zbar_image_scanner_t* scanner = scan.Scanner.get();
  zbar_image_t* image = scan.Image.get();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  if (binary)
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(width), unsigned(height));
  zbar_image_set_data(image, grey, static_cast<unsigned long>(width) * unsigned(height), nullptr);
  if (zbar_scan_image(scanner, image) < 0)
    return std::nullopt;
  return scan;
}

// A series comes as one result whose components are its pieces (with
// empty stand-ins, of another type, for those not decoded).
template <class TEach> void ForEachPiece(const zbar_image_t* image, const TEach& each) {
  for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr;
       s = zbar_symbol_next(s)) {
    const zbar_symbol_t* piece = zbar_symbol_first_component(s);
    if (piece == nullptr)
      each(s);
    for (; piece != nullptr; piece = zbar_symbol_next(piece))
      each(piece);
  }
}

int ReadGrey(const unsigned char* grey, int width, int height, qrmaker_zbar_found found,
             void* context) {
  const std::optional<TScan> scan = Scan(grey, width, height, false);
  if (!scan)
    return -1;
  ForEachPiece(scan->Image.get(),
               [&](const zbar_symbol_t* symbol) { Report(symbol, found, context); });
  return 0;
}

// zbar hands over the bytes as they are with ZBAR_CFG_BINARY.
int ReadData(const unsigned char* grey, int width, int height, qrmaker_zbar_data_found found,
             void* context) {
  const std::optional<TScan> scan = Scan(grey, width, height, true);
  if (!scan)
    return -1;
  ForEachPiece(scan->Image.get(), [&](const zbar_symbol_t* symbol) {
    if (zbar_symbol_get_type(symbol) == ZBAR_QRCODE)
      found(context, reinterpret_cast<const unsigned char*>(zbar_symbol_get_data(symbol)),
            zbar_symbol_get_data_length(symbol));
  });
  return 0;
}

} // namespace

// zbar checks itself with assertions too: an abort inside a read ends it
// as a failed one.
extern "C" __attribute__((visibility("default"))) int
qrmaker_zbar_read_grey(const unsigned char* grey, int width, int height, qrmaker_zbar_found found,
                       void* context) {
  sigjmp_buf jump;
  qrmodule::TAbortGuard guard(jump);
  if (sigsetjmp(jump, 1) != 0)
    return -1;
  return ReadGrey(grey, width, height, found, context);
}

extern "C" __attribute__((visibility("default"))) int
qrmaker_zbar_read_data(const unsigned char* grey, int width, int height,
                       qrmaker_zbar_data_found found, void* context) {
  sigjmp_buf jump;
  qrmodule::TAbortGuard guard(jump);
  if (sigsetjmp(jump, 1) != 0)
    return -1;
  return ReadData(grey, width, height, found, context);
}
