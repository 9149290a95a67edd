#include "read_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "file_replacement.h"
#include "image_input.h"
#include "payload_info.h"
#include "picture_bytes.h"
#include "read_error.h"
#include "record_text.h"
#include "series_assembly.h"
#include "symbol_reader.h"
#include "terminal_text.h"
#include "usage_text.h"
#include "zbar_reader.h"

namespace qrcli {
namespace {

// Symbols on one sheet: as many as the maker puts on one.
constexpr int MaxSymbolsPerPicture = 1024;

const std::string Program = std::string(ProgramName) + ": ";

// The symbols of one picture, in the reader's order, and how many more it
// shows unread. The file's bytes are let go once decoded, before the
// reader's own memory is asked for.
qrread::TPictureSymbols FindSymbols(const std::string& name, std::istream& in) {
  const qrread::TGreyPicture picture = qrread::DecodePicture(ReadPictureFile(name, in));
  return qrread::ReadPictureSymbols(picture, name, MaxSymbolsPerPicture);
}

// Pieces found, as "1-8" or "1, 2, 4".
std::string FoundPieces(const qrread::TRecord& r) {
  if (r.Missing.empty())
    return r.Count == 1 ? "1" : "1-" + std::to_string(r.Count);
  std::string list;
  for (int k = 1; k <= r.Count; ++k) {
    if (std::find(r.Missing.begin(), r.Missing.end(), k) == r.Missing.end())
      list += (list.empty() ? "" : ", ") + std::to_string(k);
  }
  return list;
}

// The missing pieces, each with its place on the sheet where the pieces
// found around it tell: "2 (row 1, column 2 of sheet.jpg), 5".
std::string MissingPieces(const qrread::TRecord& r) {
  std::string list;
  for (const int piece : r.Missing) {
    list += (list.empty() ? "" : ", ") + std::to_string(piece);
    const auto place = std::ranges::find(r.Places, piece, &qrread::TPiecePlace::Piece);
    if (place != r.Places.end())
      list += " (row " + std::to_string(place->Row) + ", column " + std::to_string(place->Column) +
              " of " + place->Source + ")";
  }
  return list;
}

// What a record gives: its bytes, or with --text its text.
std::string RecordData(const TCliOptions& options, const qrread::TRecord& r) {
  return options.ReadText ? qrread::RecordText(r) : r.Bytes;
}

// length: of the data written, bytes or text.
void WriteRecordInfo(std::ostream& out, const qrread::TRecord& r, std::size_t number,
                     std::size_t length) {
  out << "Series=" << number << '\n'
      << "Index=" << FoundPieces(r) << '\n'
      << "Count=" << r.Count << '\n'
      << "Parity=" << r.Parity << '\n'
      << "Eclevel=" << r.EcLevel << '\n'
      << "Charset=" << (r.HasEci ? "eci" : "none") << '\n';
  // Before Length=, which the data follows in framed records.
  if (!r.Missing.empty())
    out << "Missing=" << MissingPieces(r) << '\n';
  out << "Length=" << length << '\n';
}

// What to add to a write error: a read-only file is replaced with --force.
std::string ForceHint(const std::exception& e) {
  return dynamic_cast<const qr::EReadOnlyFile*>(&e) != nullptr ? " (--force replaces it)" : "";
}

// A terminal shows text (RecordText) and a line end, --text the text alone,
// its control characters escaped unless --raw asks for them as they are: a
// symbol's ESC sequences could set the title or write the clipboard.
// Anywhere else the data goes out as the bytes that were encoded, exactly.
std::string ShownData(const TCliOptions& options, const qrread::TRecord& r, bool toTerminal) {
  if (!toTerminal)
    return RecordData(options, r);
  std::string text = qrread::RecordText(r);
  if (!options.RawTerminal)
    text = EscapedControls(text, true);
  return text.ends_with('\n') ? text : text + '\n';
}

void Deliver(const TCliOptions& options, std::ostream& out, const std::string& bytes) {
  if (!options.OutputFile) {
    out << bytes;
    return;
  }
  try {
    qr::WriteFileAtomically(*options.OutputFile,
                            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  } catch (const std::runtime_error& e) {
    // Its message names the file; a std::system_error would be taken for
    // a failure of standard output.
    throw EInputError(e.what() + ForceHint(e));
  }
}

// The record's number first, then what it is: "record-4-series-of-3.bin"
// (the fourth record, a series of 3 pieces), "record-5-symbol.bin".
std::string SplitName(const qrread::TRecord& r, std::size_t number) {
  const std::string record = "record-" + std::to_string(number);
  if (r.Series())
    return record + "-series-of-" + std::to_string(r.Count) + ".bin";
  return record + "-symbol.bin";
}

// Whether the record is written: a whole one always, the rest with --partial.
bool Written(const TCliOptions& options, const qrread::TRecord& r) {
  return r.Complete() || options.Partial;
}

// The reason a file could not be written, without the path its message may
// already name.
std::string WriteFailure(const std::exception& e) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&e))
    return system->code().message();
  return e.what();
}

// Writes each record to its own file in the folder; a file that cannot be
// written is named and the others are still tried. exitBadInput when one failed.
int WriteSplit(const TCliOptions& options, const std::vector<qrread::TRecord>& records,
               std::ostream& err) {
  int status = exitMade;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!Written(options, records[i]))
      continue;
    const std::string path = *options.SplitFolder + "/" + SplitName(records[i], i + 1);
    const std::string bytes = RecordData(options, records[i]);
    // The names are ours, not the user's: a link placed at one (in a shared
    // folder) must not send the data to a file of someone's choosing.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      err << Program << "cannot write " << path
          << ": a symbolic link is there, which --split never writes through\n";
      status = exitBadInput;
      continue;
    }
    try {
      qr::WriteFileAtomically(path,
                              {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::runtime_error& e) {
      err << Program << "cannot write " << path << ": " << WriteFailure(e) << ForceHint(e) << '\n';
      status = exitBadInput;
    }
  }
  return status;
}

// Reports each incomplete record; exitCheckFailed when there is one.
int ReportProblems(const TCliOptions& options, const std::vector<qrread::TRecord>& records,
                   std::ostream& err) {
  int status = exitMade;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].Complete())
      continue;
    err << Program << (records.size() > 1 ? "series " + std::to_string(i + 1) + ": " : "")
        << records[i].Problem()
        << (options.Partial ? "; what was found is written"
                            : "; not written (--partial writes what was found)")
        << '\n';
    status = exitCheckFailed;
  }
  return status;
}

// The folder --split writes into, or the one --output writes in, must be
// there before any picture is decoded: a mistyped name is told at once, not
// after minutes of reading, once for every record.
void CheckOutputPlaces(const TCliOptions& options) {
  struct stat status {};
  if (options.SplitFolder) {
    const std::string& folder = *options.SplitFolder;
    if (stat(folder.c_str(), &status) != 0)
      throw EInputError("--split " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
      throw EInputError("--split " + folder + ": not a folder");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
      throw EInputError("--split " + folder + ": " + std::strerror(errno));
  }
  if (options.OutputFile) {
    const std::string& path = *options.OutputFile;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
      throw EInputError("cannot write " + path + ": it is a folder");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && stat(folder.c_str(), &status) != 0)
      throw EInputError("cannot write " + path + ": the folder " + folder.string() + ": " +
                        std::strerror(errno));
  }
}

int Run(const TCliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
        bool outIsTerminal, bool errIsTerminal) {
  CheckOutputPlaces(options);
  std::vector<qrread::TFoundSymbol> found;
  std::string unread; // "2 (photo.jpg), 1 (other.jpg)"
  int status = exitMade;
  for (const std::string& name : options.Images) {
    try {
      const qrread::TPictureSymbols symbols = FindSymbols(name, in);
      if (symbols.Unread > 0) {
        err << Program << name << ": " << symbols.Unread
            << (symbols.Unread == 1 ? " symbol" : " symbols") << " seen but not read\n";
        unread += (unread.empty() ? "" : ", ") + std::to_string(symbols.Unread) + " (" + name + ")";
        status = std::max(status, int(exitCheckFailed));
      } else if (symbols.Symbols.empty()) {
        err << Program << name << ": no QR Code symbol found\n";
        status = std::max(status, int(exitCheckFailed));
      }
      found.insert(found.end(), symbols.Symbols.begin(), symbols.Symbols.end());
    } catch (const EInputError& e) {
      err << Program << name << ": " << e.what() << '\n';
      status = std::max(status, int(exitBadInput));
    } catch (const qrread::EReadError& e) {
      err << Program << name << ": " << e.what() << '\n';
      status = std::max(status, int(exitBadInput));
    }
  }
  const std::vector<qrread::TRecord> records = qrread::Assemble(found);
  const int problems = ReportProblems(options, records, err);
  if (std::max(status, problems) == exitCheckFailed && qrread::SecondReaderMissing()) {
    err << Program
        << "the package qrmaker-zbar, not installed, gives a second reader for photos, which "
           "may find what is missing\n";
  }
  // Whole records are written whatever else failed; the numbers stay those
  // of every record found, so the problems above name the same ones.
  const bool anyWritten =
      std::ranges::any_of(records, [&](const qrread::TRecord& r) { return Written(options, r); });
  if (options.SplitFolder) {
    status = std::max(status, WriteSplit(options, records, err));
  } else if (records.size() == 1 && anyWritten) {
    Deliver(options, out, ShownData(options, records[0], outIsTerminal && !options.OutputFile));
    if (options.Info) {
      // The payload's fields come from the symbol: a terminal is shown them escaped.
      std::ostringstream info;
      WriteRecordInfo(info, records[0], 1, RecordData(options, records[0]).size());
      WritePayloadInfo(info, records[0].Text);
      err << (errIsTerminal && !options.RawTerminal ? EscapedControls(info.str(), true)
                                                    : info.str());
    }
  } else if (anyWritten) {
    // Several records: each framed by its lines, its Length bytes and a line end.
    std::string stream;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!Written(options, records[i]))
        continue;
      const std::string data = RecordData(options, records[i]);
      std::ostringstream head;
      WriteRecordInfo(head, records[i], i + 1, data.size());
      stream += head.str() + data + "\n";
    }
    // A terminal is shown the records with their control characters escaped.
    const bool shown = outIsTerminal && !options.OutputFile && !options.RawTerminal;
    Deliver(options, out, shown ? EscapedControls(stream, true) : stream);
  }
  if (options.Info && !unread.empty())
    err << "Unread=" << unread << '\n';
  out.flush();
  return std::max(status, problems);
}

} // namespace

int RunRead(const TCliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
            bool outIsTerminal, bool errIsTerminal) {
  try {
    return Run(options, in, out, err, outIsTerminal, errIsTerminal);
  } catch (const EInputError& e) {
    err << Program << e.what() << '\n';
    return exitBadInput;
  } catch (const qrread::EReadError& e) {
    err << Program << e.what() << '\n';
    return exitBadInput;
  } catch (const std::system_error&) {
    throw; // a write error of standard output, reported by the caller
  } catch (const std::runtime_error& e) {
    err << Program << e.what() << '\n'; // a file that cannot be written
    return exitBadInput;
  }
}

} // namespace qrcli
