#include "read_run.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <system_error>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "data_input.h"
#include "image_input.h"
#include "payload_info.h"
#include "read_error.h"
#include "series_assembly.h"
#include "symbol_reader.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// Symbols on one sheet: as many as the maker puts on one.
constexpr int MaxSymbolsPerPicture = 1024;
// A picture file larger than this is no picture --read takes.
constexpr std::int64_t MaxPictureFileBytes = 512LL << 20;

const std::string Program = std::string(ProgramName) + ": ";

std::vector<std::uint8_t> PictureBytes(const std::string& name, std::istream& in) {
  const std::string bytes = ReadDataFile(name, in, MaxPictureFileBytes);
  return {bytes.begin(), bytes.end()};
}

// The symbols of one picture, in the reader's order.
std::vector<qrread::TFoundSymbol> FindSymbols(const std::string& name, std::istream& in) {
  const qrread::TGreyPicture picture = qrread::DecodePicture(PictureBytes(name, in));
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

void WriteRecordInfo(std::ostream& out, const qrread::TRecord& r, std::size_t number) {
  out << "Series=" << number << '\n'
      << "Index=" << FoundPieces(r) << '\n'
      << "Count=" << r.Count << '\n'
      << "Parity=" << r.Parity << '\n'
      << "Eclevel=" << r.EcLevel << '\n'
      << "Charset=" << (r.HasEci ? "eci" : "none") << '\n'
      << "Length=" << r.Bytes.size() << '\n';
}

// A terminal shows text: the characters the reader decoded (by the ECI's
// character set, or else its guess) and a line end. Anywhere else the data
// goes out as the bytes that were encoded, exactly.
std::string ShownData(const qrread::TRecord& r, bool asText) {
  if (!asText)
    return r.Bytes;
  return r.Text.ends_with('\n') ? r.Text : r.Text + '\n';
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
                            : "; nothing written (--partial "
                              "writes what was found)")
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
  const bool writable = problems == exitMade || options.Partial;
  if (options.SplitFolder) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].Complete() || options.Partial) {
        const std::string& bytes = records[i].Bytes;
        qr::WriteFileAtomically(
            *options.SplitFolder + "/" + SplitName(records[i], i + 1),
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      }
    }
  } else if (records.size() == 1 && writable) {
    Deliver(options, out, ShownData(records[0], outIsTerminal && !options.OutputFile));
    if (options.Info) {
      WriteRecordInfo(err, records[0], 1);
      WritePayloadInfo(err, records[0].Text);
    }
  } else if (writable) {
    // Several records: each framed by its lines, its Length bytes and a line end.
    std::string stream;
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::ostringstream head;
      WriteRecordInfo(head, records[i], i + 1);
      stream += head.str() + records[i].Bytes + "\n";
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
