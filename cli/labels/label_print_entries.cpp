/*
 * Looks up the print module's two entry points by name, each on its first call, and keeps the
 * address in a function-local static. A lookup that throws leaves the static unset, so the next
 * call tries again.
 */
#include "label_print_entries.h"

#include "loaded_module.h"

namespace qrcli {
namespace {

constexpr const char* Purpose = "print module for label sheets";

} // namespace

qrmaker_print_labels_function PrintLabelsEntry() {
  static const auto entry = reinterpret_cast<qrmaker_print_labels_function>(
      qrread::ModuleEntry(PrintModuleName, PrintLabelsEntryName, Purpose));
  return entry;
}

qrmaker_label_advance_function LabelAdvanceEntry() {
  static const auto entry = reinterpret_cast<qrmaker_label_advance_function>(
      qrread::ModuleEntry(PrintModuleName, LabelAdvanceEntryName, Purpose));
  return entry;
}

} // namespace qrcli
