// The label entry points of the print module, loaded on first use.
#pragma once

#include "label_print_module.h"

namespace qrcli {

// Throw EInputError when the module cannot be loaded.
qrmaker_print_labels_function PrintLabelsEntry();
qrmaker_label_advance_function LabelAdvanceEntry();

} // namespace qrcli
