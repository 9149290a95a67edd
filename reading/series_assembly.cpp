/*
 * Turns the symbols read from a picture into records, one for each lone symbol and one for each
 * structured append series. Symbols from the photo search are first reshaped with their parity as
 * a number and their source attached, then grouped into series by piece count and parity, and the
 * pieces are joined in sequence order. The same grouping also runs during the search, as the test
 * of whether a series still lacks pieces. A record's problem text is worked out from what the
 * joining noted.
 */
#include "series_assembly.h"

#include "photo_passes.h"
#include "piece_places.h"

#include <algorithm>
#include <map>
#include <optional>

namespace qrread {

namespace {

// A parity of -1 means none could be read, and Assemble then treats the symbol as a single one.
TFoundSymbol Found(const TReadSymbol& r, const std::string& source) {
  // The structured append parity comes as decimal text: 0..255.
  int parity = -1;
  // The digit and length checks keep std::stoi from throwing.
  if (r.SequenceIndex >= 0 && !r.SequenceId.empty() &&
      r.SequenceId.find_first_not_of("0123456789") == std::string::npos && r.SequenceId.size() <= 3)
    parity = std::stoi(r.SequenceId);
  return {r.Bytes,        r.Text, r.HasEci, r.EcLevel, r.SequenceIndex,
          r.SequenceSize, parity, source,   r.Corners};
}

std::vector<TFoundSymbol> AllFound(const std::vector<TReadSymbol>& read,
                                   const std::string& source) {
  std::vector<TFoundSymbol> found;
  for (const TReadSymbol& r : read)
    found.push_back(Found(r, source));
  return found;
}

} // namespace

TPictureSymbols ReadPictureSymbols(const TGreyPicture& picture, const std::string& source,
                                   int maxSymbols, TSecondReader second) {
  // True for an empty read too, since no record then lacks a piece. Conflicting pieces or a parity
  // mismatch do not count as missing.
  const auto nothingMissing = [&](const std::vector<TReadSymbol>& read) {
    return std::ranges::none_of(Assemble(AllFound(read, source)),
                                [](const TRecord& r) { return !r.Missing.empty(); });
  };
  const TPhotoRead read = SearchPhoto(picture, maxSymbols, nothingMissing, second);
  return {AllFound(read.Symbols, source), read.Unread};
}

std::vector<TFoundSymbol> FindSymbols(const TGreyPicture& picture, const std::string& source,
                                      int maxSymbols, TSecondReader second) {
  return ReadPictureSymbols(picture, source, maxSymbols, second).Symbols;
}
namespace {

std::string NumberList(const std::vector<int>& numbers) {
  std::string list;
  for (const int n : numbers)
    list += (list.empty() ? "" : ", ") + std::to_string(n);
  return list;
}

TRecord Single(const TFoundSymbol& s) {
  TRecord r;
  r.Bytes = s.Bytes;
  r.Text = s.Text;
  r.HasEci = s.HasEci;
  r.EcLevel = s.EcLevel;
  return r;
}

// The pieces of one series as found, each place once.
struct TSeries {
  int Count = 0;
  int Parity = 0;
  // Indexed by the zero-based SequenceIndex and sized to Count when Assemble creates the series.
  std::vector<std::optional<TFoundSymbol>> Pieces;
  // Piece numbers counted from 1, each listed once.
  std::vector<int> Conflicting;

  // The index must already be checked against Count. The first reading of a place stays, and later
  // ones are only compared with it.
  void Add(const TFoundSymbol& s) {
    std::optional<TFoundSymbol>& place = Pieces[std::size_t(s.SequenceIndex)];
    if (!place) {
      place = s;
    } else if (place->Bytes != s.Bytes && std::find(Conflicting.begin(), Conflicting.end(),
                                                    s.SequenceIndex + 1) == Conflicting.end()) {
      Conflicting.push_back(s.SequenceIndex + 1);
    }
  }

  TRecord Joined() const {
    TRecord r;
    r.Count = Count;
    r.Parity = Parity;
    r.Conflicting = Conflicting;
    // The XOR of all the joined bytes: 0x41 and 0x42 give 0x03.
    std::uint8_t parity = 0;
    for (std::size_t k = 0; k < Pieces.size(); ++k) {
      if (!Pieces[k]) {
        r.Missing.push_back(int(k) + 1);
        continue;
      }
      r.Bytes += Pieces[k]->Bytes;
      r.Text += Pieces[k]->Text;
      r.HasEci = r.HasEci || Pieces[k]->HasEci;
      // The last piece present decides the level.
      r.EcLevel = Pieces[k]->EcLevel;
    }
    for (const char c : r.Bytes)
      parity ^= std::uint8_t(c);
    r.Places = MissingPlaces(Pieces, r.Missing);
    // A series with pieces missing cannot be held to its parity.
    r.ParityMatches = !r.Missing.empty() || parity == Parity;
    return r;
  }
};

} // namespace

// Only the first problem is told, missing pieces before conflicts before parity; an empty string
// means none.
std::string TRecord::Problem() const {
  const std::string of = " of " + std::to_string(Count);
  if (!Missing.empty())
    return "missing " + NumberList(Missing) + of;
  if (!Conflicting.empty())
    return (Conflicting.size() == 1 ? "piece " : "pieces ") + NumberList(Conflicting) + of +
           " read twice with different data";
  if (!ParityMatches)
    return "the joined data of the series" + of + " does not match its parity " +
           std::to_string(Parity);
  return "";
}

// Records keep the order in which each single or series first appears: piece 1 of a series, a
// single, then piece 2 give the series, then the single.
std::vector<TRecord> Assemble(const std::vector<TFoundSymbol>& found) {
  // Either a single symbol's record, or the index of a series' slot.
  std::vector<std::optional<TRecord>> singles;
  std::vector<TSeries> series;
  // The source is not part of the key, so pieces from different pictures can join.
  std::map<std::pair<int, int>, std::size_t> seriesByKey; // (count, parity) -> series
  std::vector<std::pair<bool, std::size_t>> order;        // (is series, index)
  for (const TFoundSymbol& s : found) {
    // Index 3 of size 4 passes, index 4 does not; this bound is what lets Add index Pieces
    // unchecked.
    const bool valid = s.SequenceIndex >= 0 && s.SequenceSize >= 1 &&
                       s.SequenceIndex < s.SequenceSize && s.Parity >= 0;
    if (!valid) {
      order.push_back({false, singles.size()});
      singles.push_back(Single(s));
      continue;
    }
    const auto key = std::make_pair(s.SequenceSize, s.Parity);
    // series.size() is the index the new series takes when pushed just below.
    auto [at, added] = seriesByKey.try_emplace(key, series.size());
    if (added) {
      series.push_back({s.SequenceSize,
                        s.Parity,
                        std::vector<std::optional<TFoundSymbol>>(std::size_t(s.SequenceSize)),
                        {}});
      order.push_back({true, at->second});
    }
    series[at->second].Add(s);
  }
  std::vector<TRecord> records;
  for (const auto& [isSeries, index] : order)
    records.push_back(isSeries ? series[index].Joined() : *singles[index]);
  return records;
}

} // namespace qrread
