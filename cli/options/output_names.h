// The names of the files qrmaker-cli writes: the picture format a name asks
// for, and the name of each line's file in a batch.
#pragma once

#include <cstdint>
#include <string>

#include "cli_options.h"

namespace qrcli {

// The stand-in for the line number in a batch's name pattern; "{n:05}"
// pads the number with zeros to 5 digits (any width 1..20).
inline constexpr std::string_view LineNumberField = "{n}";

// The longest file name a line's name gives, in bytes (file systems hold 255).
inline constexpr std::size_t MaxFileNameBytes = 240;

// Whether path names an existing folder (or a link to one).
bool IsFolder(const std::string& path);

// Whether path names an existing character device or FIFO (or a link to one).
bool IsStreamFile(const std::string& path);

// The format of a file name by its extension (any case); PNG for a device
// or FIFO whose name has none of them. Throws EUsageError for another name
// whose extension is not a format qrmaker-cli writes.
qr::TFileFormat FormatOfName(const std::string& path);

// The name pattern of a batch's files from the --output value: a folder
// (an existing one, or any name ending in '/') takes "{n}.png" inside it;
// anything else is the pattern itself. Throws EUsageError for a pattern
// without "{n}" in its file name (every line would write the same file), with
// "{n}" in its folder part, or with another "{...}" field.
std::string BatchNamePattern(const std::string& output);

// The pattern with every "{n}" replaced by the line number. Only the number
// goes into the name, never the line's text.
std::string NameOfLine(const std::string& pattern, std::int64_t line);

// A name from a batch file's name column as a file name: other spaces
// made plain spaces, spaces at its ends trimmed, folder separators, control
// characters, invisible characters and direction controls replaced by '_'
// (see unseen_characters.h), and leading dots too (no ".", "..", or hidden
// file). Throws EInputError for a
// name longer than MaxFileNameBytes.
std::string SafeFileName(const std::string& name);

// The file a line with that name writes: the safe name in the pattern's
// folder, with the pattern's extension added unless it already ends so.
std::string FileOfName(const std::string& pattern, const std::string& name);

// The folder part of a pattern ("." when it has none).
std::string FolderOfPattern(const std::string& pattern);

} // namespace qrcli
