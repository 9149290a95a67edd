#include "output_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "cli_errors.h"
#include "picture_formats.h"
#include "unseen_characters.h"

namespace qrcli {
namespace {

constexpr const char* DefaultFileName = "{n}.png";

// The file name part: what follows the last '/'.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A line number field: "{n}", or "{n:0W}" for the number padded with zeros
// to W digits (1..20).
struct TField {
  std::size_t At = std::string::npos;
  std::size_t Length = 0;
  int Width = 0;
};

constexpr int MaxFieldWidth = 20;

// The field at at, if one stands there.
std::optional<TField> FieldAt(const std::string& pattern, std::size_t at) {
  if (pattern.compare(at, LineNumberField.size(), LineNumberField) == 0)
    return TField{at, LineNumberField.size(), 0};
  constexpr std::string_view padded = "{n:0";
  if (pattern.compare(at, padded.size(), padded) != 0)
    return std::nullopt;
  const std::size_t close = pattern.find('}', at);
  const std::string digits = pattern.substr(at + padded.size(), close - at - padded.size());
  if (close == std::string::npos || digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int width = std::stoi(digits);
  if (width < 1 || width > MaxFieldWidth)
    return std::nullopt;
  return TField{at, close + 1 - at, width};
}

// The first field at or after from.
TField NextField(const std::string& pattern, std::size_t from) {
  for (auto at = pattern.find('{', from); at != std::string::npos; at = pattern.find('{', at + 1)) {
    if (const std::optional<TField> field = FieldAt(pattern, at))
      return *field;
  }
  return {};
}

bool HasField(const std::string& text) {
  return NextField(text, 0).At != std::string::npos;
}

// Every '{' must open a field: a "{N}" or "{num}" is a typo that would
// otherwise end up in every file's name.
void CheckFields(const std::string& pattern) {
  for (auto at = pattern.find_first_of("{}"); at != std::string::npos;
       at = pattern.find_first_of("{}", at + 1)) {
    if (const std::optional<TField> field = FieldAt(pattern, at)) {
      at += field->Length - 1;
      continue;
    }
    throw EUsageError("--output pattern '" + pattern +
                      "': the only field is {n}, the line number, or {n:05} for it padded "
                      "with zeros to 5 digits; no other '{' or '}'");
  }
}

std::string Padded(std::int64_t number, int width) {
  std::string text = std::to_string(number);
  if (int(text.size()) < width)
    text.insert(0, std::size_t(width) - text.size(), '0');
  return text;
}

// The extension of the pattern's file name, with its dot ("" when it has none).
std::string ExtensionOf(const std::string& pattern) {
  const std::string name = FileNameOf(pattern);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string Lowered(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

} // namespace

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsStreamFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

qr::TFileFormat FormatOfName(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const std::string extension = Lowered(dot == std::string::npos ? "" : path.substr(dot));
  if (extension == ".bmp")
    return qr::TFileFormat::Bmp;
  if (extension == ".png")
    return qr::TFileFormat::Png;
  if (extension == ".pbm")
    return qr::TFileFormat::Pbm;
  if (const auto vector = VectorFormatOfExtension(extension))
    return *vector;
  // A device or pipe is written into as it is; with no picture extension in
  // its name (as /dev/null or /dev/stdout) it takes a PNG.
  if (IsStreamFile(path))
    return qr::TFileFormat::Png;
  throw EUsageError(
      "--output needs a file name ending in .bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or "
      ".eps, "
      "not '" +
      path + "'");
}

std::string BatchNamePattern(const std::string& output) {
  const bool folder = output.ends_with('/') || IsFolder(output);
  const std::string pattern =
      folder ? output + (output.ends_with('/') ? "" : "/") + DefaultFileName : output;
  // A folder's own name may hold braces; only a pattern given whole is checked for typos.
  if (!folder)
    CheckFields(pattern);
  if (HasField(FolderOfPattern(pattern))) {
    throw EUsageError("--output pattern '" + output +
                      "': {n} goes in the file name, not in the folder");
  }
  if (!HasField(FileNameOf(pattern))) {
    throw EUsageError("--output with --batch needs {n}, the line number, in the file name (as in "
                      "label-{n}.png) or a folder, not '" +
                      output + "'");
  }
  return pattern;
}

std::string NameOfLine(const std::string& pattern, std::int64_t line) {
  std::string name;
  std::size_t from = 0;
  for (TField field = NextField(pattern, 0); field.At != std::string::npos;
       field = NextField(pattern, from)) {
    name.append(pattern, from, field.At - from).append(Padded(line, field.Width));
    from = field.At + field.Length;
  }
  return name.append(pattern, from);
}

std::string SafeFileName(const std::string& given) {
  const std::string name = WithSeenCharacters(given);
  const auto first = name.find_first_not_of(' ');
  const auto last = name.find_last_not_of(' ');
  std::string safe = first == std::string::npos ? "" : name.substr(first, last + 1 - first);
  for (char& c : safe) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F)
      c = '_';
  }
  // Neither "." nor "..", nor a hidden file.
  for (char& c : safe) {
    if (c != '.')
      break;
    c = '_';
  }
  if (safe.size() > MaxFileNameBytes)
    throw EInputError("the name is longer than " + std::to_string(MaxFileNameBytes) + " bytes");
  return safe;
}

std::string FileOfName(const std::string& pattern, const std::string& name) {
  std::string file = SafeFileName(name);
  const std::string extension = ExtensionOf(pattern);
  if (!Lowered(file).ends_with(Lowered(extension)))
    file += extension;
  const std::string folder = FolderOfPattern(pattern);
  return folder == "." && !pattern.starts_with("./") ? file : folder + "/" + file;
}

std::string FolderOfPattern(const std::string& pattern) {
  const auto slash = pattern.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : pattern.substr(0, slash);
}

} // namespace qrcli
