/*
 * Connects standard streams to file descriptors through a fixed buffer in each direction. Calls
 * interrupted by a signal are repeated, and other failures are thrown with their errno. On the
 * output side a full buffer, a flush and the destructor all go through sync, which empties the
 * buffer.
 */
#include "fd_streams.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qrcli {

TFdInputBuffer::int_type TFdInputBuffer::underflow() {
  for (;;) {
    const ssize_t n = read(FFd, FBuffer.data(), FBuffer.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw std::system_error(errno, std::generic_category(), "read");
    if (n == 0)
      return traits_type::eof();
    setg(FBuffer.data(), FBuffer.data(), FBuffer.data() + n);
    // Converted through to_int_type so that a 0xFF byte is not mistaken for the end of input.
    return traits_type::to_int_type(FBuffer[0]);
  }
}

TFdOutputBuffer::TFdOutputBuffer(int fd) : FFd(fd) {
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

// Whatever was not flushed on purpose is written now, errors unseen: the
// run has reported its result already.
TFdOutputBuffer::~TFdOutputBuffer() {
  // An exception leaving a destructor would end the program.
  try {
    sync();
  } catch (const std::system_error&) {
  }
}

void TFdOutputBuffer::WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(FFd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw std::system_error(errno, std::generic_category(), "write");
    // write may accept only part of the data, so the rest is offered again.
    data += n;
    size -= std::size_t(n);
  }
}

TFdOutputBuffer::int_type TFdOutputBuffer::overflow(int_type ch) {
  sync();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int TFdOutputBuffer::sync() {
  const char* data = pbase();
  const std::size_t size = std::size_t(pptr() - pbase());
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size()); // dropped on failure, reported once
  WriteOut(data, size);
  return 0;
}

} // namespace qrcli
