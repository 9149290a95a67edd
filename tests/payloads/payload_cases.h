// Payloads given by their fields, with the exact text each must give and
// the fields that text reads back as. Every grammar's special characters
// (\ ; , : "), line ends, Japanese and emoji appear in some field.
#pragma once

#include <string>
#include <vector>

#include "payloads.h"

namespace qrtest {

struct TPayloadCase {
  std::string Label;
  std::string Kind;
  qr::payload::TFields Given;
  std::string Text;
  // The fields read back from Text; empty: the same as Given.
  qr::payload::TFields ReadBack;
};

const std::vector<TPayloadCase>& PayloadCases();

} // namespace qrtest
