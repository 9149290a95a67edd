#include "read_run.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <system_error>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "image_input.h"
#include "payload_info.h"
#include "picture_bytes.h"
#include "read_error.h"
#include "record_text.h"
#include "series_assembly.h"
#include "symbol_reader.h"
#include "usage_text.h"
#include "zbar_reader.h"

namespace qrcli {
namespace {

// Symbols on one sheet: as many as the maker puts on one.
constexpr int MaxSymbolsPerPicture = 1024;

const std::string Program = std::string(ProgramName) + ": ";

// The symbols of one picture, in the reader's order. The file's bytes are
// let go once decoded, before the reader's own memory is asked for.
std::vector<qrread::TFoundSymbol> FindSymbols(const std::string& name, std::istream& in) {
  const qrread::TGreyPicture picture = qrread::DecodePicture(ReadPictureFile(name, in));
  return qrread::FindSymbols(picture, name, MaxSymbolsPerPicture);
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

// A terminal shows text (RecordText) and a line end, --text the text alone.
// Anywhere else the data goes out as the bytes that were encoded, exactly.
std::string ShownData(const TCliOptions& options, const qrread::TRecord& r, bool toTerminal) {
  if (!toTerminal)
    return RecordData(options, r);
  const std::string text = qrread::RecordText(r);
  return text.ends_with('\n') ? text : text + '\n';
}

void Deliver(const TCliOptions& options, std::ostream& out, const std::string& bytes) {
  if (options.OutputFile) {
    qr::WriteFileAtomically(*options.OutputFile,
                            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  } else {
    out << bytes;
  }
}

std::string SplitName(const qrread::TRecord& r, std::size_t number) {
  if (r.Series())
    return "series-" + std::to_string(number) + "-of-" + std::to_string(r.Count) + ".bin";
  return "symbol-" + std::to_string(number) + ".bin";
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
    try {
      qr::WriteFileAtomically(path,
                              {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::runtime_error& e) {
      err << Program << "cannot write " << path << ": " << WriteFailure(e) << '\n';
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

int Run(const TCliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
        bool outIsTerminal) {
  std::vector<qrread::TFoundSymbol> found;
  int status = exitMade;
  for (const std::string& name : options.Images) {
    try {
      std::vector<qrread::TFoundSymbol> symbols = FindSymbols(name, in);
      if (symbols.empty()) {
        err << Program << name << ": no QR Code symbol found\n";
        status = std::max(status, int(exitCheckFailed));
      }
      found.insert(found.end(), symbols.begin(), symbols.end());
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
      WriteRecordInfo(err, records[0], 1, RecordData(options, records[0]).size());
      WritePayloadInfo(err, records[0].Text);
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
    Deliver(options, out, stream);
  }
  out.flush();
  return std::max(status, problems);
}

} // namespace

int RunRead(const TCliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
            bool outIsTerminal) {
  try {
    return Run(options, in, out, err, outIsTerminal);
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
