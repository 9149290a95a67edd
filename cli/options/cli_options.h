// The command line of qrmaker-cli, parsed into settings.
//
// Every symbol and drawing setting is optional: what the user leaves out
// takes the job's default (symbol_job.h), so the defaults live in one place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compact_symbol.h"
#include "drawing_style.h"
#include "encoder_settings.h"
#include "file_format.h"
#include "graphics.h"
#include "label_options.h"
#include "payloads.h"
#include "sheet_layout.h"

namespace qrcli {

// How symbols are drawn in the terminal: explicit colours (dark modules black
// on white, whatever the terminal's own colours) or the terminal's text colour.
enum class TTerminalStyle { Ansi, Plain };

// How a --batch file holds its symbols: one TEXT a line, or a table with a
// header row naming its columns (comma- or tab-separated, quoted as in RFC 4180).
enum class TBatchFormat { Lines, Csv, Tsv };

// --emode optimal: automatic mode with the fewest-bits division.
inline constexpr int EmodeOptimal = -2;

struct TCliOptions {
  bool Help = false;
  bool ShowVersion = false;

  // ---- data ------------------------------------------------------------------
  std::optional<std::string> Text;         // UTF-8, converted to Shift_JIS
  std::optional<std::string> InputFile;    // bytes as they are; "-" is standard input
  bool Binary = false;                     // tilde escapes
  std::optional<qr::TCharset> Charset;     // none: Shift_JIS where it can, else UTF-8
  std::optional<std::string> BatchFile;    // a set of symbols per line; "-" is standard input
  std::optional<int> Jobs;                 // threads of a batch; none: one per core
  std::optional<TBatchFormat> BatchFormat; // none: Lines
  // A payload made from options (see payload_options.h): its kind and fields, or
  // with BatchPayload the kind whose fields a --batch table's columns give.
  std::optional<std::string> PayloadKind;
  qr::payload::TFields PayloadFields;
  std::optional<std::string> BatchPayload;

  // ---- symbol ----------------------------------------------------------------
  std::optional<qr::TSymbology> Symbology; // none: Model 2
  std::optional<std::string> SizeName;     // -v M1..M4 or R7x43..R17x139, as given
  std::optional<int> CompactVersion;       // SizeName resolved for the symbology
  std::optional<int> RmqrHeight;           // rMQR: the height, the width searched
  std::optional<int> Version;              // none: the smallest version that holds every piece
  std::optional<int> Eclevel;              // 0 L, 1 M, 2 Q, 3 H
  std::optional<int> Emode;    // EmodeOptimal (the default), -1 automatic by the rule, 0 numeric,
                               // 1 alphanumeric, 2 byte, 3 Kanji
  std::optional<int> Masktype; // -1 automatic, 0..7
  std::optional<qr::TQRMode> Mode;
  std::optional<int> Count;
  std::optional<int> Pxmag;       // with ModuleMm, the pixels per module it asks for
  std::optional<int> Dpi;         // pixels per inch of the picture; none: 96
  std::optional<double> ModuleMm; // millimetres per module on paper

  // ---- output ----------------------------------------------------------------
  bool Pbm = false;
  bool Info = false;
  bool Check = false;                     // read every symbol back
  std::optional<TTerminalStyle> Terminal; // none: Ansi when standard output is a terminal
  bool WatchClipboard = false;            // data from each text copied later, until Ctrl+C
  std::optional<std::string> OutputFile;  // with BatchFile, the name pattern of the files
  qr::TFileFormat OutputFormat = qr::TFileFormat::Png; // from the OutputFile name
  bool Force = false;                                  // read-only files are replaced too

  // ---- picture ---------------------------------------------------------------
  std::optional<int> Angle;
  bool Reverse = false;
  std::optional<int> Column;
  std::optional<std::string> CommentUp;   // UTF-8
  std::optional<std::string> CommentDown; // UTF-8
  std::optional<qr::TLocation> CommentUpLoc;
  std::optional<qr::TLocation> CommentDownLoc;
  std::optional<qr::TNumbering> Numbering;
  std::optional<qr::TColor> SymbolColor;
  std::optional<qr::TColor> BackColor;
  bool Transparent = false;
  std::optional<int> SpaceUp;
  std::optional<int> SpaceDown;
  std::optional<int> SpaceLeft;
  std::optional<int> SpaceRight;
  std::optional<int> Left;
  std::optional<int> Top;
  std::optional<std::string> FontName; // UTF-8
  std::optional<int> FontSize;

  // ---- style -----------------------------------------------------------------
  std::optional<std::string> LogoFile;
  std::optional<int> LogoPercent; // none: the largest that fits, at most DefaultLogoPercent
  std::optional<int> LogoMargin;  // light modules around the logo; none: 1
  std::optional<qr::TModuleShape> ModuleShape;
  std::optional<qr::TFinderShape> FinderShape;
  std::optional<qr::TColor> FinderColor;
  // LogoFile decoded, once for a whole batch (see LoadLogo).
  std::shared_ptr<const qr::TLogoPicture> Logo;
  // Whether a style or logo changes how the symbols are drawn.
  bool IsStyled() const { return LogoFile || ModuleShape || FinderShape || FinderColor; }

  // ---- reading back -----------------------------------------------------------
  bool Read = false;                      // read the symbols of Images, make none
  std::vector<std::string> Images;        // "-" is standard input
  std::optional<std::string> SplitFolder; // one file per series or symbol
  bool Partial = false;                   // write an incomplete series' pieces too
  bool ReadText = false;                  // --text: the data as UTF-8 text, not bytes
  bool RawTerminal = false;               // --raw: a terminal gets control characters as they are

  // ---- label sheets ------------------------------------------------------------
  TLabelOptions Labels;

  // With neither, the symbols are drawn in the terminal.
  bool DrawsInTerminal() const { return !Pbm && !OutputFile && !Read; }

  bool operator==(const TCliOptions&) const = default;
};

// args excludes the program name. Throws EUsageError saying what is wrong.
TCliOptions ParseOptions(const std::vector<std::string>& args);

} // namespace qrcli
