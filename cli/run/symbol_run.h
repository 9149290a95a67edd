// One set of symbols made from data and put out as the options say: the
// single run and every line of a batch go through here, so that both give
// the same outputs, messages and statuses.
#pragma once

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cli_errors.h"
#include "cli_options.h"
#include "data_input.h"
#include "graphics.h"
#include "read_error.h"
#include "sheet_layout.h"

namespace qrcli {

// Where the messages of a run go and how they start: "qrmaker-cli: " for a
// single run, "qrmaker-cli: line 12: " for a batch line. InfoHead comes
// before the --info block.
struct TMessages {
  std::ostream& Err;
  std::string Prefix;
  std::string InfoHead;
};

// Makes the symbols of data with an encoder of its own, as the options'
// job says, drawing through graphics; writes the file, the PBM text or the terminal
// drawing the options ask for to out or the file, then --info and --check.
// Returns the exit code; errors of input are thrown (see ReportingErrors).
int MakeSymbols(const TCliOptions& options, const TSymbolData& data, qr::TGraphicsFactory& graphics,
                std::ostream& out, const TMessages& messages);

// Runs make; every error that input can cause ends with a message (after
// prefix) and exit 2, or 1 for payload fields that cannot be written. A write error of standard
// output is thrown on.
template <typename Make>
int ReportingErrors(std::ostream& err, const std::string& prefix, Make make) {
  const auto report = [&](const std::string& message) {
    err << prefix << message << '\n';
    return int(exitBadInput);
  };
  try {
    return make();
  } catch (const EInputError& e) {
    return report(e.what());
  } catch (const qr::payload::EPayloadError& e) {
    report(e.what()); // the payload's fields: no symbol can be made of them
    return int(exitNotMade);
  } catch (const qrread::EReadError& e) {
    return report(e.what()); // the reader module cannot be loaded, or a read failed
  } catch (const qr::EQRSheetSizeError& e) {
    return report(e.what());
  } catch (const std::system_error&) {
    throw; // a write error (std::ios_base::failure is one too), reported by the caller
  } catch (const std::bad_alloc&) {
    return report("out of memory");
  } catch (const std::length_error& e) {
    return report(e.what()); // a bitmap larger than the platform makes
  } catch (const std::exception& e) {
    // Not expected from any input; still a message and a status rather than an abort.
    return report(std::string("internal error: ") + e.what());
  }
}

} // namespace qrcli
