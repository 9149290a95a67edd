// The error of reading pictures and symbols back.
#pragma once

#include <stdexcept>

namespace qrread {

// A picture that cannot be decoded, a reader module that cannot be loaded
// or is damaged, a read that failed; the message says which.
class EReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace qrread
