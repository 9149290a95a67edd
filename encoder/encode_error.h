// The one error type of the encoder: every call that cannot make what it
// was asked for throws an EEncodeError whose message is the reason.
#pragma once

#include <stdexcept>

namespace qr {

class EEncodeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The component's division check names the setting it could not take:
// "Illegal NAME : VALUE".
class EQRParameterError : public EEncodeError {
public:
  using EEncodeError::EEncodeError;
};

} // namespace qr
