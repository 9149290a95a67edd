// The fields of one record of a comma- or tab-separated file, quoted as RFC
// 4180 and spreadsheet programs quote them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrcli {

// Splits record into its fields. A field in double quotes may hold the
// separator, line ends and doubled quotes (""); a quote anywhere else is
// taken as it stands. nullopt while a quoted field is still open at the end:
// the record goes on after the next line end.
std::optional<std::vector<std::string>> SplitRecord(std::string_view record, char separator);

} // namespace qrcli
