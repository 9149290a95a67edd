/*
 * Finds the sheet a user names, or lists the sheets there are, from the built-in ones and the
 * template files in the system and user folders. The files are read afresh on each request: paper
 * sizes first, since templates refer to them, then the templates of all folders, and only then are
 * equivalents resolved, because a template may point to one in another file. SheetOf tries the
 * exact ways to name a sheet before the looser ones and ends in an error with near names. Read and
 * parse exceptions are turned into EInputError on the way.
 */
#include "template_catalog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "builtin_sheets.h"
#include "cli_errors.h"
#include "grid_spec.h"
#include "input_file.h"
#include "near_names.h"
#include "terminal_text.h"

namespace qrcli {
namespace {

namespace fs = std::filesystem;

// Its name does not contain "templates", so TemplateFiles passes it over.
constexpr const char* PaperSizesFile = "paper-sizes.xml";

// The largest template files installed are a few hundred kilobytes.
constexpr qr::TInputKind TemplateFileKind{"template file", 64u << 20, false};

std::string FileText(const fs::path& path) {
  try {
    const std::vector<std::uint8_t> bytes = qr::ReadInputFile(path.string(), TemplateFileKind);
    return {bytes.begin(), bytes.end()};
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

// The template files of a folder in name order; the paper sizes and the
// package's other lists are not templates, and neither is anything but a
// regular file (a FIFO would stop the reading, a device never end it).
std::vector<fs::path> TemplateFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // With an error_code, a folder that is missing or cannot be opened gives an empty range instead
  // of an exception, so having no installed templates is no error.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    if (path.extension() == ".xml" &&
        path.filename().string().find("templates") != std::string::npos &&
        qr::IsRegularFile(path.string()))
      files.push_back(path);
  }
  // A directory is listed in no fixed order; sorting makes the order of the templates, and so the
  // first match of a name, the same on each run.
  std::ranges::sort(files);
  return files;
}

// Paper sizes as the package lists them, else the sizes known by name.
qrlayout::TPaperLookup PaperLookup() {
  // Shared because the returned function outlives this call; its copies all read one list.
  auto sizes = std::make_shared<std::vector<std::pair<std::string, qrlayout::TPaperSize>>>();
  for (const std::string& folder : SystemTemplateFolders()) {
    const fs::path file = fs::path(folder) / PaperSizesFile;
    if (fs::exists(file)) {
      try {
        *sizes = qrlayout::ReadPaperSizes(FileText(file), file.string());
      } catch (const std::invalid_argument& e) {
        throw EInputError(e.what());
      }
      // The first folder that has the file decides; a second list is not merged in.
      break;
    }
  }
  // A size from the list wins over the known one of the same id. With no list found the vector is
  // empty and PaperSize answers alone.
  return [sizes](std::string_view id) -> std::optional<qrlayout::TPaperSize> {
    for (const auto& [name, size] : *sizes) {
      if (name == id)
        return size;
    }
    return qrlayout::PaperSize(id);
  };
}

// With dropped left null, the caller does not hear which templates were left out.
std::vector<qrlayout::TLabelTemplate>
ReadFile(const fs::path& file, const qrlayout::TPaperLookup& paper, qrlayout::TTemplateCheck check,
         std::vector<qrlayout::TDroppedTemplate>* dropped = nullptr) {
  try {
    return qrlayout::ReadTemplates(FileText(file), file.string(), paper, check, dropped);
  } catch (const std::invalid_argument& e) {
    throw EInputError("the template file " + std::string(e.what()));
  }
}

// The installed templates and the user's; the user's that are left out
// (a value that is not a length) go to dropped, if given: the installed
// collection has a few that no one asked for.
std::vector<qrlayout::TLabelTemplate>
FolderTemplates(const qrlayout::TPaperLookup& paper,
                std::vector<qrlayout::TDroppedTemplate>* dropped = nullptr) {
  std::vector<qrlayout::TLabelTemplate> templates;
  std::vector<std::string> folders = SystemTemplateFolders();
  // The user's folder has to stay last, since the loop below recognises it as folders.back(). It
  // also puts the installed templates ahead of the user's in the result.
  folders.push_back(UserTemplateFolder());
  for (const std::string& folder : folders) {
    const bool user = folder == folders.back();
    for (const fs::path& file : TemplateFiles(folder)) {
      std::vector<qrlayout::TLabelTemplate> some =
          ReadFile(file, paper, qrlayout::TTemplateCheck::Lenient, user ? dropped : nullptr);
      std::ranges::move(some, std::back_inserter(templates));
    }
  }
  return templates;
}

// A file named on the command line: its one template, which may be equiv
// to an installed one.
qrlayout::TSheetLayout SheetOfFile(const fs::path& file) {
  const qrlayout::TPaperLookup paper = PaperLookup();
  std::vector<qrlayout::TLabelTemplate> own =
      ReadFile(file, paper, qrlayout::TTemplateCheck::Strict);
  if (own.size() != 1) {
    throw EInputError("the template file " + file.string() + " holds " +
                      std::to_string(own.size()) +
                      " templates; --labels takes a file of one (or put the file in " +
                      UserTemplateFolder() + " and name its template as \"BRAND PART\")");
  }
  if (!own[0].Equiv.empty()) {
    // An equiv template takes its layout from another one, so the folders are read too. The file's
    // own template goes in last, which is where it is looked for after resolving.
    std::vector<qrlayout::TLabelTemplate> all = FolderTemplates(paper);
    all.push_back(own[0]);
    qrlayout::ResolveEquivalents(all);
    // If the equivalent was not found, the last entry is no longer this template, or the list is
    // empty; the name check catches both.
    if (all.empty() || !qrlayout::NamesTemplate(own[0].Layout.Name, all.back()))
      throw EInputError("the template file " + file.string() + ": " + own[0].Layout.Name +
                        " is equiv to " + own[0].Brand + " " + own[0].Equiv +
                        ", which no template file holds");
    return all.back().Layout;
  }
  return own[0].Layout;
}

// where is the path or source of the template, so that the message leads to the file to mend.
void CheckUsable(const qrlayout::TSheetLayout& sheet, const std::string& where) {
  if (const std::optional<std::string> problem = qrlayout::LayoutProblem(sheet))
    throw EInputError("the sheet " + sheet.Name + " (" + where + ") cannot be used: " + *problem);
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Number(double value) {
  char text[32];
  // Rounds to hundredths, and %g then drops trailing zeros: 63.4567 becomes 63.46, and 38.10
  // becomes 38.1.
  std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
  return text;
}

std::string NameOf(const qrlayout::TLabelTemplate& t) {
  // Built-in sheets have no brand, and their part is the whole name.
  return t.Brand.empty() ? t.Part : t.Brand + " " + t.Part;
}

// The sheets (or brands) whose name, part or brand is a few edits from
// word, nearest first, at most MaxSuggestions.
std::vector<std::string> NearNames(const std::string& word,
                                   const std::vector<qrlayout::TLabelTemplate>& sheets) {
  constexpr std::size_t MaxSuggestions = 5;
  const std::string wanted = Lower(word);
  // Allows a third of the word's length in edits, but at least 2: a word of 4 letters may be 2
  // edits away, one of 12 letters 4.
  const std::size_t most = std::max<std::size_t>(2, wanted.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  // A word near a brand suggests the brand; one near a part or a whole
  // name, the sheet.
  for (const qrlayout::TLabelTemplate& t : sheets) {
    const std::string name = NameOf(t);
    // The smaller distance counts, so a part typed without its brand is not charged for the
    // missing brand.
    const std::size_t distance =
        std::min(EditDistance(wanted, Lower(name)), EditDistance(wanted, Lower(t.Part)));
    if (distance <= most)
      near.emplace_back(distance, name);
    if (!t.Brand.empty()) {
      const std::size_t brand = EditDistance(wanted, Lower(t.Brand));
      if (brand <= most)
        near.emplace_back(brand, t.Brand);
    }
  }
  // Being stable, the sort keeps names of equal distance in the order of the sheets.
  std::ranges::stable_sort(near, {}, &std::pair<std::size_t, std::string>::first);
  std::vector<std::string> names;
  for (const auto& [distance, name] : near) {
    if (names.size() == MaxSuggestions)
      break;
    // A brand near the word was added once for each of its sheets; it is suggested once.
    if (std::ranges::find(names, name) == names.end())
      names.push_back(name);
  }
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Gives an empty string when nothing is near, so callers can append it to a message as it is.
std::string Suggestions(const std::string& word,
                        const std::vector<qrlayout::TLabelTemplate>& sheets) {
  const std::vector<std::string> near = NearNames(word, sheets);
  return near.empty() ? "" : "; near names: " + Joined(near);
}

} // namespace

// The order matters to PaperLookup, which takes the paper sizes of the first folder that has them.
std::vector<std::string> SystemTemplateFolders() {
  return {"/usr/share/libglabels-3.0/templates", "/usr/local/share/libglabels-3.0/templates"};
}

std::string UserTemplateFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // An empty XDG_CONFIG_HOME counts as unset. Without HOME as well, the path is relative to the
  // current folder.
  const fs::path base = config != nullptr && *config != '\0' ? fs::path(config)
                        : home != nullptr                    ? fs::path(home) / ".config"
                                                             : fs::path(".config");
  return (base / "libglabels" / "templates").string();
}

std::vector<qrlayout::TLabelTemplate> AllSheets(std::vector<qrlayout::TDroppedTemplate>* dropped) {
  std::vector<qrlayout::TLabelTemplate> sheets;
  // The braces are evaluated from left to right, so the name is copied before the sheet it belongs
  // to is moved away. Keep the move last.
  for (qrlayout::TSheetLayout& sheet : qrlayout::BuiltinSheets())
    sheets.push_back({"", sheet.Name, "", "built in", std::move(sheet)});
  std::vector<qrlayout::TLabelTemplate> templates = FolderTemplates(PaperLookup(), dropped);
  // Done before the two lists are joined, so an equivalent is looked for among the templates from
  // files alone.
  qrlayout::ResolveEquivalents(templates);
  std::ranges::move(templates, std::back_inserter(sheets));
  return sheets;
}

qrlayout::TSheetLayout SheetOf(const TLabelOptions& o) {
  // A grid wins over a template name. Without a grid, Template must be set, as it is read below
  // without a test.
  if (o.Grid) {
    try {
      return qrlayout::GridSheet(*o.Grid);
    } catch (const std::invalid_argument& e) {
      throw EInputError(std::string("--labels-grid: ") + e.what());
    }
  }
  const std::string& name = *o.Template;
  // Comes before the file test, so a built-in name wins over a file of that name in the current
  // folder, and no template file is read for it.
  if (std::optional<qrlayout::TSheetLayout> builtin = qrlayout::BuiltinSheet(name))
    return *builtin;
  // A name ending in .xml is taken as a file even if there is none, so that the error is about the
  // file and not about an unknown sheet. Other names count as files only when one exists.
  if (name.ends_with(".xml") || fs::is_regular_file(name)) {
    qrlayout::TSheetLayout sheet = SheetOfFile(name);
    CheckUsable(sheet, name);
    return sheet;
  }
  std::vector<qrlayout::TDroppedTemplate> dropped;
  std::vector<qrlayout::TLabelTemplate> templates = FolderTemplates(PaperLookup(), &dropped);
  qrlayout::ResolveEquivalents(templates);
  // The full name is tried over all templates before a part alone, so an exact "BRAND PART" is not
  // held up by other brands with the same part.
  for (const qrlayout::TLabelTemplate& t : templates) {
    if (qrlayout::NamesTemplate(name, t)) {
      CheckUsable(t.Layout, t.Source);
      return t.Layout;
    }
  }
  // Reached only when no usable template has the name, so that a template left out is answered
  // with its reason and not as unknown.
  for (const qrlayout::TDroppedTemplate& d : dropped) {
    if (qrlayout::NamesTemplate(name, {d.Brand, d.Part, "", "", {}}))
      throw EInputError("the template '" + name + "' cannot be used: " + d.Why);
  }
  // A part number alone names the sheet when no other brand has that part.
  std::vector<const qrlayout::TLabelTemplate*> parts;
  // The brand is blanked for the comparison, so name is held against the part alone. The pointers
  // stay good because templates is not changed after this.
  for (const qrlayout::TLabelTemplate& t : templates) {
    if (qrlayout::NamesTemplate(name, qrlayout::TLabelTemplate{"", t.Part, "", "", {}}))
      parts.push_back(&t);
  }
  if (parts.size() == 1) {
    CheckUsable(parts[0]->Layout, parts[0]->Source);
    return parts[0]->Layout;
  }
  if (parts.size() > 1) {
    std::vector<std::string> names;
    // Names of two words are quoted so that each can be told apart in the list.
    for (const qrlayout::TLabelTemplate* t : parts) {
      std::string quoted = NameOf(*t);
      quoted.insert(quoted.begin(), '"');
      quoted.push_back('"');
      names.push_back(std::move(quoted));
    }
    throw EInputError("'" + name + "' is the part of " + std::to_string(parts.size()) +
                      " sheets: " + Joined(names) + "; give the brand too");
  }
  // The message spells out the built-in sheets in full, so the near names are drawn from the
  // templates alone.
  std::string builtins;
  for (const qrlayout::TSheetLayout& sheet : qrlayout::BuiltinSheets())
    builtins += (builtins.empty() ? "" : ", ") + sheet.Name;
  throw EInputError("no label sheet is named '" + name + "' (built in: " + builtins + "; " +
                    std::to_string(templates.size()) +
                    " templates installed; see --labels-list WORD)" + Suggestions(name, templates));
}

std::string SheetList(const std::string& word, std::vector<std::string>& leftOut) {
  const std::string wanted = Lower(word);
  std::ostringstream out;
  std::vector<qrlayout::TDroppedTemplate> dropped;
  const std::vector<qrlayout::TLabelTemplate> sheets = AllSheets(&dropped);
  // Collected before the search word is applied, so the user's left-out templates are told of
  // whatever the word is.
  for (const qrlayout::TDroppedTemplate& d : dropped)
    leftOut.push_back(
        EscapedControls(d.Why + " (the template " + d.Brand + " " + d.Part + " is left out)"));
  for (const qrlayout::TLabelTemplate& t : sheets) {
    // A template file's names and descriptions are shown, never obeyed by
    // the terminal; a tab or line end would also break the columns.
    const std::string name = EscapedControls(NameOf(t));
    // Name and description are searched as one text with a space between, so a word may run from
    // the brand into the part. An empty word skips the test and lists everything.
    if (!wanted.empty() &&
        Lower(name + " " + t.Layout.Description).find(wanted) == std::string::npos)
      continue;
    // The first cell's size stands for the sheet; front() needs at least one cell.
    const qrlayout::TRectMm& box = t.Layout.Cells.front().Box;
    out << name << '\t' << EscapedControls(t.Layout.Description) << '\t' << t.Layout.Cells.size()
        << " labels\t" << Number(box.Width) << " x " << Number(box.Height) << " mm";
    // A sheet that cannot be used is still listed, with the reason in an extra column, so that the
    // user learns why SheetOf refuses it.
    if (const std::optional<std::string> problem = qrlayout::LayoutProblem(t.Layout))
      out << "\tnot usable: " << EscapedControls(*problem);
    out << '\n';
  }
  // Nothing written means that no sheet matched. Here the near names come from the built-in sheets
  // as well, since sheets holds both kinds.
  if (out.tellp() == 0)
    throw EInputError("no label sheet's brand, part or description holds '" + word + "'" +
                      Suggestions(word, sheets));
  return out.str();
}

} // namespace qrcli
