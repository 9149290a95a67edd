// The stored settings reader on any text: it applies what it can and refuses
// the rest with its own error; a setting that cannot be drawn is refused by
// the regeneration with the component's errors. Nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "fake_graphics.h"
#include "stored_settings.h"

// AddressSanitizer keeps freed blocks out of use (its quarantine, 256 MB by
// default) to catch a use after free. Every input here makes and frees the
// encoder's layout and many pictures, so with the default each input landed
// on fresh pages and page faults were most of the run. Each input's blocks
// are freed within the input: 16 MB still holds them all until it ends.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

namespace {

// A component built in one of two fixed slots. Each holds an encoder of
// nearly 200 KB; on the heap the sanitizer's allocator maps and unmaps a
// block that large for every input, and the page faults were most of a
// run's time. The slots stay mapped; every input still gets freshly
// constructed components.
class TSlotComponent {
public:
  TSlotComponent(int slot, qr::TGraphicsFactory& graphics)
      : FCode(new (Slots[slot]) qr::TQRCode(graphics)) {}
  ~TSlotComponent() { FCode->~TQRCode(); }
  TSlotComponent(const TSlotComponent&) = delete;
  TSlotComponent& operator=(const TSlotComponent&) = delete;
  qr::TQRCode& operator*() const { return *FCode; }

private:
  alignas(qr::TQRCode) static inline unsigned char Slots[2][sizeof(qr::TQRCode)];
  qr::TQRCode* FCode;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Bitmaps without pixels: the component's logic, not the drawing, is under test.
  qrtest::TFakeFactory graphics(qrtest::TFakeDrawing::Dropped);
  TSlotComponent code(0, graphics);
  qr::THandlerTable handlers;
  handlers.Watch["Handler"] = [](qr::TQRCode&, bool) {};
  try {
    qr::ReadStoredSettings(*code, text, handlers);
  } catch (const qr::EStoredSettingsError&) {
  } catch (const qr::EQRParameterError&) {
  } catch (const qr::EQRSheetSizeError&) {
  }
  // Whatever state it reached is written and read again. The writer's text
  // parses; only the limits (a control sized to a huge sheet by Match) and
  // a sheet the first read stored unpainted may be refused.
  const std::string written = qr::WriteStoredSettings(*code);
  TSlotComponent again(1, graphics);
  try {
    qr::ReadStoredSettings(*again, written, handlers);
  } catch (const qr::EStoredSettingsError& e) {
    if (std::string(e.what()).find("pixels in all") == std::string::npos)
      __builtin_trap();
  } catch (const qr::EQRSheetSizeError&) {
  } catch (const qr::EQRParameterError&) {
  }
  return 0;
}
