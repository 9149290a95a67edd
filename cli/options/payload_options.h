// The payload options: each kind's fields given one option each
// (--wifi-ssid, --contact-tel, ...), or a --batch table's columns with
// --payload KIND. The payload's text becomes the run's data.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "cli_options.h"
#include "payloads.h"

namespace qrcli {

// The option that gives a kind's field: --KIND-FIELD, or --KIND for the
// kinds of one field (--tel, --url) and --geo for every field of a place.
std::string PayloadOptionName(std::string_view kind, std::string_view field);

// Keeps an option's field. Throws EUsageError when the run already has
// fields of another kind: one payload a run.
void AddPayloadField(TCliOptions& options, std::string_view kind, std::string_view field,
                     const std::string& value);

// --geo LAT,LON[,ALT] as its fields.
void AddGeoFields(TCliOptions& options, const std::string& value);

// The checks of a command line with payload options or --payload; throws EUsageError.
void CheckPayloadOptions(const TCliOptions& options);

// The payload's text from its options. Throws qr::payload::EPayloadError
// whose field is the option (--wifi-password) that cannot be written.
std::string PayloadOfOptions(const TCliOptions& options);

// A --batch row's fields: those its payload options give every row, except
// the fields the row's own columns give, then the row's columns.
qr::payload::TFields RowFields(const TCliOptions& options, const qr::payload::TFields& columns);

// A --batch row's payload of the --payload kind, of its RowFields. The
// error's field is the column ("column 'tel'").
std::string PayloadOfColumns(const TCliOptions& options, const qr::payload::TFields& columns);

// The longest of the payload's fields, named as the user gave it
// (--contact-note, or column 'note' with --payload), and its bytes.
std::pair<std::string, std::size_t> LongestPayloadField(const TCliOptions& options,
                                                        const qr::payload::TFields& columns = {});

// Whether the run's payload (or, with --payload, the row's of those
// columns) is of a format written in UTF-8 alone.
bool PayloadNeedsUtf8(const TCliOptions& options, const qr::payload::TFields& columns = {});

} // namespace qrcli
