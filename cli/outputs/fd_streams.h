// Stream buffers over file descriptors that report errors as exceptions.
//
// The standard streams on stdio let a failed read look like the end of the
// input and keep the reason of a failed write to themselves. These throw
// std::system_error with errno, which a stream with badbit in its exception
// mask passes on to the caller.
#pragma once

#include <array>
#include <streambuf>

namespace qrcli {

class TFdInputBuffer : public std::streambuf {
public:
  explicit TFdInputBuffer(int fd) : FFd(fd) {}

protected:
  int_type underflow() override;

private:
  int FFd;
  std::array<char, 65536> FBuffer; // not cleared: only what read() filled is read
};

class TFdOutputBuffer : public std::streambuf {
public:
  explicit TFdOutputBuffer(int fd);
  ~TFdOutputBuffer() override;

protected:
  int_type overflow(int_type ch) override;
  int sync() override;

private:
  void WriteOut(const char* data, std::size_t size);
  int FFd;
  std::array<char, 65536> FBuffer; // not cleared: a short run touches only the pages it writes
};

} // namespace qrcli
