/*
 * Works out output file names: the picture format that a name's extension asks for, and the name
 * of each file in a batch. BatchNamePattern turns the --output value into a complete pattern and
 * refuses one without a line number in its file name, since every line would then get the same
 * name. NameOfLine fills in the number and checks nothing itself, so it counts on a pattern that
 * has passed those checks. Values that cannot be used end in EUsageError.
 */
#include "output_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "cli_errors.h"
#include "vector_output.h"

namespace qrcli {
namespace {

constexpr const char* DefaultFileName = "{n}.png";

// The file name part: what follows the last '/'.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every '{' must open a "{n}": a "{N}" or "{num}" is a typo that would
// otherwise end up in every file's name.
void CheckFields(const std::string& pattern) {
  for (auto at = pattern.find_first_of("{}"); at != std::string::npos;
       at = pattern.find_first_of("{}", at + 1)) {
    if (pattern.compare(at, LineNumberField.size(), LineNumberField) == 0) {
      // Stops on the closing brace, so that the loop's at + 1 resumes just past the field: in
      // "label-{n}.png" at goes from 6 to 8 and the search from 9.
      at += LineNumberField.size() - 1;
      continue;
    }
    throw EUsageError("--output pattern '" + pattern +
                      "': the only field is {n}, the line number; no other '{' or '}'");
  }
}

} // namespace

// Links are followed, so a link to a folder counts as one; a path that does not exist gives false.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

TPictureFormat FormatOfName(const std::string& path) {
  const auto dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes outside ASCII can be.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return std::tolower(c); });
  if (extension == ".bmp")
    return TPictureFormat::Bmp;
  if (extension == ".png")
    return TPictureFormat::Png;
  if (extension == ".pbm")
    return TPictureFormat::Pbm;
  if (const auto vector = VectorFormatOfExtension(extension))
    return *vector;
  throw EUsageError(
      "--output needs a file name ending in .bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or "
      ".eps, "
      "not '" +
      path + "'");
}

std::string BatchNamePattern(const std::string& output) {
  // A trailing slash means a folder even if none exists yet: "out/" becomes "out/{n}.png", as does
  // "out" when it is an existing folder.
  const bool folder = output.ends_with('/') || IsFolder(output);
  const std::string pattern =
      folder ? output + (output.ends_with('/') ? "" : "/") + DefaultFileName : output;
  // A folder's own name may hold braces; only a pattern given whole is checked for typos.
  if (!folder)
    CheckFields(pattern);
  // This also covers an existing folder with {n} in its own name, because NameOfLine would replace
  // the field there too.
  if (FolderOfPattern(pattern).find(LineNumberField) != std::string::npos) {
    throw EUsageError("--output pattern '" + output +
                      "': {n} goes in the file name, not in the folder");
  }
  if (FileNameOf(pattern).find(LineNumberField) == std::string::npos) {
    throw EUsageError("--output with --batch needs {n}, the line number, in the file name (as in "
                      "label-{n}.png) or a folder, not '" +
                      output + "'");
  }
  return pattern;
}

std::string NameOfLine(const std::string& pattern, std::int64_t line) {
  const std::string number = std::to_string(line);
  std::string name;
  std::size_t from = 0;
  for (auto at = pattern.find(LineNumberField); at != std::string::npos;
       at = pattern.find(LineNumberField, from)) {
    name.append(pattern, from, at - from).append(number);
    from = at + LineNumberField.size();
  }
  return name.append(pattern, from);
}

std::string FolderOfPattern(const std::string& pattern) {
  const auto slash = pattern.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  // For "/{n}.png" the part before the slash is empty, so the root is named explicitly.
  return slash == 0 ? "/" : pattern.substr(0, slash);
}

} // namespace qrcli
