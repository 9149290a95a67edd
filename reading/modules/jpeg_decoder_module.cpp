// JPEG pictures for --read (grey) and logos (colour), decoded by libjpeg in
// the reader module so that the program itself never loads it.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "reader_module.h"

namespace {

// Why this thread's last decoding failed, in libjpeg's words or ours.
thread_local char Failure[2 * JMSG_LENGTH_MAX + 64] = "";

void SetFailure(const char* why) {
  std::snprintf(Failure, sizeof Failure, "%s", why);
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: its message is kept, then it jumps back to the decoder.
struct TErrorJump {
  jpeg_error_mgr Manager;
  std::jmp_buf Back;
  char Warning[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  // A warning before the error is often its cause ("Premature end of JPEG
  // file" before "JPEG datastream contains no image").
  const char* warning = reinterpret_cast<TErrorJump*>(info->err)->Warning;
  if (warning[0] != '\0')
    std::snprintf(Failure, sizeof Failure, "%s (%s)", message, warning);
  else
    SetFailure(message);
  std::longjmp(reinterpret_cast<TErrorJump*>(info->err)->Back, 1);
}

// Warnings (data cut short, bad Huffman codes) do not stop the decoding; the
// first is kept to explain a header that then cannot be read.
void KeepWarning(j_common_ptr info, int level) {
  auto* error = reinterpret_cast<TErrorJump*>(info->err);
  if (level < 0 && error->Warning[0] == '\0')
    info->err->format_message(info, error->Warning);
}

// Every object whose destructor matters lives outside the function that
// sets the jump, so a jump leaves nothing behind but what the caller frees.
int Decode(jpeg_decompress_struct& info, TErrorJump& error, const unsigned char* bytes,
           std::size_t size, long long maxPixels, J_COLOR_SPACE space, qrmaker_pixel_buffer buffer,
           void* context) {
  if (setjmp(error.Back) != 0)
    return -1;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    SetFailure(error.Warning[0] != '\0' ? error.Warning : "no picture in the data");
    return -1;
  }
  if (static_cast<long long>(info.image_width) * info.image_height > maxPixels) {
    std::snprintf(Failure, sizeof Failure, "%u x %u pixels, more than %lld", info.image_width,
                  info.image_height, maxPixels);
    return -1;
  }
  info.out_color_space = space;
  jpeg_start_decompress(&info);
  const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) *
                               static_cast<std::size_t>(info.output_components);
  unsigned char* pixels = buffer(context, static_cast<int>(info.output_width),
                                 static_cast<int>(info.output_height), info.output_components);
  if (pixels == nullptr) {
    SetFailure("its colour components could not be decoded as asked");
    return -1;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return 0;
}

int DecodeIn(J_COLOR_SPACE space, const unsigned char* bytes, std::size_t size,
             long long max_pixels, qrmaker_pixel_buffer buffer, void* context) {
  jpeg_decompress_struct info{};
  TErrorJump error{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JumpBack;
  error.Manager.emit_message = KeepWarning;
  SetFailure("");
  const int status = Decode(info, error, bytes, size, max_pixels, space, buffer, context);
  jpeg_destroy_decompress(&info);
  return status;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* qrmaker_jpeg_failure() {
  return Failure;
}

extern "C" __attribute__((visibility("default"))) int
qrmaker_decode_jpeg(const unsigned char* bytes, std::size_t size, long long max_pixels,
                    qrmaker_pixel_buffer buffer, void* context) {
  return DecodeIn(JCS_GRAYSCALE, bytes, size, max_pixels, buffer, context);
}

extern "C" __attribute__((visibility("default"))) int
qrmaker_decode_jpeg_rgb(const unsigned char* bytes, std::size_t size, long long max_pixels,
                        qrmaker_pixel_buffer buffer, void* context) {
  return DecodeIn(JCS_RGB, bytes, size, max_pixels, buffer, context);
}
