/*
 * Describes the whole command line as data: each row says how an option is written, which values
 * it takes, what its help says and which part of TCliOptions it sets. The path of a value is to
 * find its row in OptionTable, pass the typed text and that row to ReadOptionValue, then run the
 * row's setter on the result. AcceptedValues reads the same rows to word the permitted values, so
 * the help and the checks share one set of limits. The table is built once and stays constant, and
 * TCliOptions is changed only through the setters. A row judges a value by itself; rules between
 * two options are left to checks made after the options are stored.
 */
#include "option_table.h"

#include <vector>

#include "cli_errors.h"
#include "cli_limits.h"
#include "compact_options.h"
#include "label_checks.h"
#include "payload_options.h"

namespace qrcli {
namespace {

using K = TValueKind;
using O = TCliOptions;
using V = TOptionValue;

// Sizes in pixels: large enough for any sheet, small enough that sums stay in int.
constexpr int MaxPixels = 100000;
// --charset auto: no set named, so that each text takes the one it can.
constexpr int AutoCharset = -1;

// Shared by --comment-up-loc and --comment-down-loc, so both take the same words. Each row gets
// its own copy when the table is built, which means this object must be initialised before the
// first call of Table. Code in this file that runs from main onwards meets that; a static
// initialiser in another source file might not. The order here is also the order AcceptedValues
// shows: left|center|right.
const TChoices LocationNames = {
    {"left", qr::locLeft}, {"center", qr::locCenter}, {"right", qr::locRight}};

// One row per option; kept as rows rather than one field per line.
// clang-format off
const std::vector<TOptionSpec>& Table() {
  // A row gives, in order: group heading, long name, one-letter name or 0, word for the value in
  // the help, kind, lowest and highest number, choices, help text and setter. A heading stands
  // only on the first row of its group, so moving or removing that row must carry the heading
  // along. The limits matter for Integer and AutoOrInteger and are 0, 0 elsewhere. In a help text
  // {} marks the place of the accepted values, while {n} and {seq} are literal text for the user.
  // The \n breaks are set by hand, so edited text must be wrapped again.
  static const std::vector<TOptionSpec> table = {
      {"Data:", "input", 'i', "FILE", K::Text, 0, 0, {},
       "data bytes read from FILE exactly as they are\n('-' reads standard input)",
       [](O& o, const V& v) { o.InputFile = v.Text; }},
      {"", "batch", 0, "FILE", K::Text, 0, 0, {},
       "symbols for each line of FILE ('-' reads standard\ninput), the line taken as TEXT with "
       "all the other\noptions; each line's file is the --output name\nwith {n} replaced by the "
       "line number (as in\nlabel-{n}.png), or {n}.png in an --output folder.\nLines end at "
       "LF, CR LF or a lone CR; empty lines are skipped.\nA bad line is reported with its number and the\n"
       "others are still made; the exit status is the\nhighest of any line. Lines are made in "
       "parallel;\nthe files and messages do not depend on --jobs",
       [](O& o, const V& v) { o.BatchFile = v.Text; }},
      {"", "batch-format", 0, "FORMAT", K::Choice, 0, 0,
       {{"lines", int(TBatchFormat::Lines)}, {"csv", int(TBatchFormat::Csv)},
        {"tsv", int(TBatchFormat::Tsv)}},
       "{}: how the --batch file holds its\nsymbols (default: csv for a .csv file, tsv for a\n.tsv one, else lines: one TEXT a line). csv and\n"
       "tsv: a header row names the columns, quoted as in\nRFC 4180; text is the data, comment "
       "is drawn below\nthe symbol, comment-up above it, and name is the\nfile's name in the "
       "--output folder (folder parts\nand control characters replaced by '_', the\n"
       "pattern's extension added); other columns are\nignored. A file is read as UTF-8 "
       "(with or without\na byte-order mark) when it is valid UTF-8, else as\nCP932 "
       "(Shift_JIS as Windows writes it)",
       [](O& o, const V& v) { o.BatchFormat = static_cast<TBatchFormat>(v.Number); }},
      {"", "jobs", 0, "N", K::Integer, 1, 256, {},
       "threads of a --batch, {} (default: one per core)",
       [](O& o, const V& v) { o.Jobs = v.Number; }},
      {"", "charset", 0, "SET", K::Choice, 0, 0,
       {{"auto", AutoCharset}, {"sjis", qr::chsShiftJIS}, {"utf8", qr::chsUTF8}},
       "{}: how TEXT is written (default auto:\nShift_JIS when every character has a Shift_JIS "
       "form,\nelse UTF-8 after the ECI header that names it;\nsjis refuses other characters; "
       "utf8 always writes\nUTF-8 with ECI 26). --input data stays raw bytes\nwith no ECI "
       "unless utf8 is given",
       [](O& o, const V& v) {
         // The choice list can hold only ints, so auto travels as -1 and becomes an empty optional
         // here; AutoCharset must therefore differ from the number of every real set. For example,
         // --charset utf8 arrives as the int of qr::chsUTF8 and is cast back to qr::TCharset,
         // while --charset auto stores nullopt, which also clears a set stored earlier. The second
         // branch is wrapped in std::optional because nullopt and a bare TCharset have no common
         // type, and the expression would not compile.
         o.Charset = v.Number == AutoCharset ? std::nullopt
                                             : std::optional(static_cast<qr::TCharset>(v.Number));
       }},
      {"", "binary", 0, "", K::Flag, 0, 0, {},
       "read the data with tilde escapes: ~hh..~ gives the\nbytes of the hex pairs, ~~ a tilde",
       [](O& o, const V&) { o.Binary = true; }},

      {"Symbol:", "symbol", 0, "KIND", K::Choice, 0, 0,
       {{"qr", int(qr::TSymbology::Qr)}, {"micro", int(qr::TSymbology::Micro)},
        {"rmqr", int(qr::TSymbology::Rmqr)}},
       "{}: QR Code Model 2 (default), Micro QR\n(M1..M4, 2-module quiet zone) or rMQR (rectangular,\n"
       "R7x43..R17x139, levels M and H, 2-module quiet\nzone). --check reads Micro QR back; the "
       "installed\nzxing-cpp reads no rMQR, so rMQR is not checked",
       [](O& o, const V& v) { o.Symbology = static_cast<qr::TSymbology>(v.Number); }},
      {"", "symversion", 'v', "N", K::Text, 0, 0, {},
       "version 1..40, M1..M4 with --symbol micro, or\nR7x43..R17x139 with --symbol rmqr "
       "(default: the\nsmallest in which every piece is made; for rMQR\nthe least area)",
       [](O& o, const V& v) { StoreSymbolVersion(o, v.Text); }},
      {"", "rmqr-height", 0, "N", K::Integer, 7, 17, {},
       "rMQR height in modules, {}, odd; the\nnarrowest width of that height that holds the data",
       [](O& o, const V& v) { o.RmqrHeight = v.Number; }},
      {"", "eclevel", 'l', "L", K::Choice, 0, 0, {{"L", 0}, {"M", 1}, {"Q", 2}, {"H", 3}},
       "error correction level {} (default L; M on\nlabel sheets)", [](O& o, const V& v) { o.Eclevel = v.Number; }},
      {"", "emode", 0, "MODE", K::Choice, 0, 0,
       {{"optimal", EmodeOptimal}, {"auto", -1}, {"numeric", 0}, {"alnum", 1}, {"byte", 2},
        {"kanji", 3}},
       "{}\n(default optimal: mixed modes with the fewest bits;\nauto: mixed modes by the "
       "look-ahead rule;\nthe others: one mode)",
       [](O& o, const V& v) { o.Emode = v.Number; }},
      {"", "masktype", 0, "M", K::AutoOrInteger, 0, 7, {}, "{} (default auto)",
       [](O& o, const V& v) { o.Masktype = v.Number; }},
      {"", "mode", 0, "MODE", K::Choice, 0, 0,
       {{"single", qr::qrSingle}, {"connect", qr::qrConnect}, {"plus", qr::qrPlus}},
       "{} (default single)",
       [](O& o, const V& v) { o.Mode = static_cast<qr::TQRMode>(v.Number); }},
      {"", "count", 0, "N", K::Integer, 1, qr::MaxCount, {},
       "pieces the data is split into, {} (default 1);\nabove 1 single becomes connect, above 16 "
       "plus.\nsingle takes 1, connect 2..16, plus 2..1024",
       [](O& o, const V& v) { o.Count = v.Number; }},
      {"", "pxmag", 0, "N", K::Integer, qr::MinPxmag, qr::MaxPxmag, {},
       "pixels per module, {} (default for a .bmp, .png\nor vector picture: 4 at 96 dpi, about 1 mm, and\n"
       "as near that size at another --dpi as 10 pixels\ngo; 1 for --pbm and .pbm)",
       [](O& o, const V& v) { o.Pxmag = v.Number; }},
      {"", "dpi", 0, "N", K::Integer, MinDpi, MaxDpi, {},
       "pixels per inch of the --output picture, {}\n(default 96): its size on paper",
       [](O& o, const V& v) { o.Dpi = v.Number; }},
      {"", "module-mm", 0, "X", K::Text, 0, 0, {},
       "millimetres per module on paper (as 0.5), instead\nof --pxmag: the nearest whole "
       "pixels at --dpi for\na bitmap (refused when more than 10 % off), exact\nfor a vector file",
       [](O& o, const V& v) { o.ModuleMm = DecimalIn("--module-mm", v.Text, MinModuleMm, MaxModuleMm); }},

      {"Output (without --pbm or --output the symbols are drawn in the terminal):",
       "pbm", 0, "", K::Flag, 0, 0, {}, "print the PBM text of every symbol to standard output",
       [](O& o, const V&) { o.Pbm = true; }},
      {"", "info", 0, "", K::Flag, 0, 0, {},
       "print Name=value lines to standard error: Symbol,\nVersion, Eclevel, EmodeR, "
       "Segmentation, MasktypeR,\nMode, Count, Parity, Len, Charset, Capacity,\nSymbolDisped; with "
       "--output a picture, ModuleMm and\nPictureMm (WxH). Micro QR and rMQR: Symbol, Version,\n"
       "Eclevel, MasktypeR, Len, Charset, Width, Height,\nand with a picture ModuleMm and PictureMm",
       [](O& o, const V&) { o.Info = true; }},
      {"", "check", 0, "", K::Flag, 0, 0, {},
       "read every symbol back with zxing-cpp (from the\npicture for .bmp and .png, else from the "
       "modules)\nand compare its bytes and structured append data;\na difference ends the run "
       "with exit status 3.\nStyled symbols, logos and colours other than black\non white are "
       "read from the picture as drawn, then\nas 8 phone photographs of the print (3-6 px a\n"
       "module, turned, slanted, shaded, blurred, JPEG):\nzxing-cpp and zbar must each read 6",
       [](O& o, const V&) { o.Check = true; }},
      {"", "terminal", 0, "STYLE", K::Choice, 0, 0,
       {{"ansi", int(TTerminalStyle::Ansi)}, {"plain", int(TTerminalStyle::Plain)}},
       "{}: ansi draws black modules on white with\nexplicit colours, plain in the terminal's text "
       "colour\n(default ansi when standard output is a terminal)",
       [](O& o, const V& v) { o.Terminal = static_cast<TTerminalStyle>(v.Number); }},
      {"", "output", 'o', "FILE", K::Text, 0, 0, {},
       "write the picture to FILE; .bmp or .png, the vector\nformats .emf, .wmf, .svg, .pdf or .eps "
       "(comments stay text;\nno --angle or --reverse), or .pbm for the symbols as\nbinary netpbm "
       "images. An existing file is replaced\nonly once the new one is complete, keeping its\nowner "
       "and permissions (a read-only one only\nwith --force); a pipe or device is written into.\n"
       "Pictures above "
       "100 million pixels are refused; PNG\nholds at most 1000000 pixels a side",
       [](O& o, const V& v) { o.OutputFile = v.Text; }},
      {"", "force", 0, "", K::Flag, 0, 0, {},
       "replace read-only files too (refused without it;\nthe owner and permissions are kept "
       "either way)",
       [](O& o, const V&) { o.Force = true; }},
      {"", "watch-clipboard", 0, "", K::Flag, 0, 0, {},
       "make symbols of every text copied to the clipboard\nfrom now on, drawn in the terminal or "
       "written to the\n--output file (replaced each time), until Ctrl+C",
       [](O& o, const V&) { o.WatchClipboard = true; }},

      {"Picture (for --output):", "angle", 0, "A", K::Choice, 0, 0,
       {{"0", 0}, {"90", 90}, {"180", 180}, {"270", 270}},
       "turn the sheet by {} degrees clockwise", [](O& o, const V& v) { o.Angle = v.Number; }},
      {"", "reverse", 0, "", K::Flag, 0, 0, {}, "mirror the sheet left to right",
       [](O& o, const V&) { o.Reverse = true; }},
      {"", "column", 0, "N", K::Integer, 1, qr::MaxColumn, {},
       "symbols per sheet row, {} (default 16)", [](O& o, const V& v) { o.Column = v.Number; }},
      {"", "comment-up", 0, "TEXT", K::Text, 0, 0, {}, "comment above each symbol (UTF-8)",
       [](O& o, const V& v) { o.CommentUp = v.Text; }},
      {"", "comment-down", 0, "TEXT", K::Text, 0, 0, {}, "comment below each symbol (UTF-8)",
       [](O& o, const V& v) { o.CommentDown = v.Text; }},
      {"", "comment-up-loc", 0, "L", K::Choice, 0, 0, LocationNames,
       "{} (default left)",
       [](O& o, const V& v) { o.CommentUpLoc = static_cast<qr::TLocation>(v.Number); }},
      {"", "comment-down-loc", 0, "L", K::Choice, 0, 0, LocationNames, "{} (default left)",
       [](O& o, const V& v) { o.CommentDownLoc = static_cast<qr::TLocation>(v.Number); }},
      {"", "numbering", 0, "N", K::Choice, 0, 0,
       {{"none", qr::nbrNone}, {"head", qr::nbrHead}, {"tail", qr::nbrTail},
        {"ifvoid", qr::nbrIfVoid}},
       "{}: how the comments of a series\nshow the piece number: head before each comment,\n"
       "tail after it, ifvoid only in place of an empty\none; all but none turn empty comments "
       "into the\nnumber (default ifvoid)",
       [](O& o, const V& v) { o.Numbering = static_cast<qr::TNumbering>(v.Number); }},
      {"", "color", 0, "RRGGBB", K::Colour, 0, 0, {},
       "colour of the dark modules (hex, default 000000)",
       [](O& o, const V& v) { o.SymbolColor = qr::TColor(v.Number); }},
      {"", "back", 0, "RRGGBB", K::Colour, 0, 0, {}, "background colour (hex, default FFFFFF)",
       [](O& o, const V& v) { o.BackColor = qr::TColor(v.Number); }},
      {"", "transparent", 0, "", K::Flag, 0, 0, {},
       "leave the background unpainted: transparent in a\n.png file, white in a .bmp file, left "
       "out of a vector\nfile",
       [](O& o, const V&) { o.Transparent = true; }},
      {"", "space-up", 0, "N", K::Integer, 0, MaxPixels, {},
       "pixels above each symbol in its cell, {};\nwhere a comment needs room and no space was\n"
       "given, the cell grows to hold it",
       [](O& o, const V& v) { o.SpaceUp = v.Number; }},
      {"", "space-down", 0, "N", K::Integer, 0, MaxPixels, {}, "pixels below each symbol, {}",
       [](O& o, const V& v) { o.SpaceDown = v.Number; }},
      {"", "space-left", 0, "N", K::Integer, 0, MaxPixels, {},
       "pixels left of each symbol, {}", [](O& o, const V& v) { o.SpaceLeft = v.Number; }},
      {"", "space-right", 0, "N", K::Integer, 0, MaxPixels, {},
       "pixels right of each symbol, {}", [](O& o, const V& v) { o.SpaceRight = v.Number; }},
      {"", "left", 0, "N", K::Integer, 0, MaxPixels, {},
       "pixels before the sheet, {} (default 0)",
       [](O& o, const V& v) { o.Left = v.Number; }},
      {"", "top", 0, "N", K::Integer, 0, MaxPixels, {},
       "pixels above the sheet, {} (default 0)",
       [](O& o, const V& v) { o.Top = v.Number; }},
      {"", "font", 0, "NAME", K::Text, 0, 0, {},
       "comment font (default: the system's default face)",
       [](O& o, const V& v) { o.FontName = v.Text; }},
      {"", "font-size", 0, "N", K::Integer, 1, 500, {},
       "comment font size in points on paper (at --dpi),\n{} (default 9)",
       [](O& o, const V& v) { o.FontSize = v.Number; }},

      {"Style (for --output a picture):", "module-shape", 0, "SHAPE", K::Choice, 0, 0,
       {{"square", int(qr::TModuleShape::Square)}, {"dot", int(qr::TModuleShape::Dot)},
        {"rounded", int(qr::TModuleShape::Rounded)}},
       "{}: how data modules are drawn (dots\n80 % of the module; rounded rounds the outer\n"
       "corners). Timing, alignment, format and version\nmodules stay square",
       [](O& o, const V& v) { o.ModuleShape = static_cast<qr::TModuleShape>(v.Number); }},
      {"", "finder-shape", 0, "SHAPE", K::Choice, 0, 0,
       {{"square", int(qr::TFinderShape::Square)}, {"rounded", int(qr::TFinderShape::Rounded)},
        {"dot", int(qr::TFinderShape::Dot)}},
       "{}: how the three finder patterns are\ndrawn",
       [](O& o, const V& v) { o.FinderShape = static_cast<qr::TFinderShape>(v.Number); }},
      {"", "finder-color", 0, "RRGGBB", K::Colour, 0, 0, {},
       "colour of the finder patterns (default --color)",
       [](O& o, const V& v) { o.FinderColor = qr::TColor(v.Number); }},
      {"", "logo", 0, "FILE", K::Text, 0, 0, {},
       "a PNG, JPEG or SVG picture in the middle; the\nmodules under it and its margin are "
       "cleared. It is\naccepted only when every Reed-Solomon block keeps\nat least half of the "
       "errors it corrects; the symbol is the smallest\nversion and level (from -l) that "
       "takes it, else it\nis refused naming the largest --logo-size that fits.\nEvery symbol "
       "needs a symbol contrast (reflectance\nof the light colour less the dark's) of 20 %, and\n"
       "is warned below 50 %; on a dark --back a styled\nsymbol gets a white plate",
       [](O& o, const V& v) { o.LogoFile = v.Text; }},
      {"", "logo-size", 0, "PCT", K::Integer, 1, 60, {},
       "the logo's width in percent of the symbol's, {}\n(default: the largest the symbol "
       "made takes, at\nmost 25)",
       [](O& o, const V& v) { o.LogoPercent = v.Number; }},
      {"", "logo-margin", 0, "N", K::Integer, 0, 8, {},
       "light modules around the logo, {} (default 1)",
       [](O& o, const V& v) { o.LogoMargin = v.Number; }},
      {"Payloads (instead of TEXT, the data as phones act on it):",
       "wifi-ssid", 0, "NAME", K::Text, 0, 0, {},
       "Wi-Fi network to join (WIFI:): its name",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "ssid", v.Text); }},
      {"", "wifi-password", 0, "PASSWORD", K::Text, 0, 0, {},
       "its password (none for an open network)",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "password", v.Text); }},
      {"", "wifi-type", 0, "TYPE", K::Text, 0, 0, {},
       "WPA (WPA/WPA2), SAE (WPA3), WEP, nopass or\nWPA2-EAP (enterprise) (default WPA with a "
       "password,\nWPA2-EAP with --wifi-eap, else nopass); a WPA or\nSAE key is 8-63 characters "
       "or 64 hex digits, a\nWEP key 5 or 13 characters or 10 or 26 hex digits",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "type", v.Text); }},
      {"", "wifi-hidden", 0, "", K::Flag, 0, 0, {}, "the network does not announce its name",
       [](O& o, const V&) { AddPayloadField(o, "wifi", "hidden", "true"); }},
      {"", "wifi-eap", 0, "METHOD", K::Text, 0, 0, {},
       "WPA2-EAP: the EAP method (PEAP, TTLS, TLS, PWD)",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "eap", v.Text); }},
      {"", "wifi-identity", 0, "NAME", K::Text, 0, 0, {}, "WPA2-EAP: the identity (user name)",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "identity", v.Text); }},
      {"", "wifi-anonymous-identity", 0, "NAME", K::Text, 0, 0, {},
       "WPA2-EAP: the identity shown outside the tunnel",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "anonymous-identity", v.Text); }},
      {"", "wifi-phase2", 0, "METHOD", K::Text, 0, 0, {},
       "WPA2-EAP: the inner method (MSCHAPV2, PAP, GTC)",
       [](O& o, const V& v) { AddPayloadField(o, "wifi", "phase2", v.Text); }},
      {"", "contact-name", 0, "NAME", K::Text, 0, 0, {},
       "contact to save (vCard 3.0): the name, as\nfamily,given (山田,太郎), a Japanese name as\n"
       "family given (山田 太郎), or one name; a vCard\nwith --contact-org may have none",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "name", v.Text); }},
      {"", "contact-reading", 0, "KANA", K::Text, 0, 0, {},
       "how the name reads, as family,given (やまだ,たろう)",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "reading", v.Text); }},
      {"", "contact-tel", 0, "NUMBER", K::Text, 0, 0, {},
       "phone number (repeatable), TYPE:NUMBER for its\nkind: cell, work, home, fax, voice, pager\n"
       "(work,fax:03-1234-5678)",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "tel", v.Text); }},
      {"", "contact-email", 0, "ADDRESS", K::Text, 0, 0, {}, "mail address (repeatable)",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "email", v.Text); }},
      {"", "contact-address", 0, "TEXT", K::Text, 0, 0, {},
       "postal address: the street, or the whole address",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "address", v.Text); }},
      {"", "contact-city", 0, "TEXT", K::Text, 0, 0, {}, "the address's city",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "city", v.Text); }},
      {"", "contact-region", 0, "TEXT", K::Text, 0, 0, {},
       "the address's region (prefecture, state)",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "region", v.Text); }},
      {"", "contact-postcode", 0, "CODE", K::Text, 0, 0, {}, "the address's postcode",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "postcode", v.Text); }},
      {"", "contact-country", 0, "TEXT", K::Text, 0, 0, {}, "the address's country",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "country", v.Text); }},
      {"", "contact-org", 0, "TEXT", K::Text, 0, 0, {}, "organisation",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "org", v.Text); }},
      {"", "contact-title", 0, "TEXT", K::Text, 0, 0, {}, "job title",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "title", v.Text); }},
      {"", "contact-url", 0, "URL", K::Text, 0, 0, {}, "web address (http or https; repeatable)",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "url", v.Text); }},
      {"", "contact-note", 0, "TEXT", K::Text, 0, 0, {}, "note",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "note", v.Text); }},
      {"", "contact-birthday", 0, "DATE", K::Text, 0, 0, {}, "birthday, YYYY-MM-DD",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "birthday", v.Text); }},
      {"", "contact-format", 0, "FORMAT", K::Text, 0, 0, {},
       "vcard3 (default), vcard4 or mecard",
       [](O& o, const V& v) { AddPayloadField(o, "contact", "format", v.Text); }},
      {"", "event-title", 0, "TEXT", K::Text, 0, 0, {}, "event to add (iCalendar VEVENT): its title",
       [](O& o, const V& v) { AddPayloadField(o, "event", "title", v.Text); }},
      {"", "event-start", 0, "WHEN", K::Text, 0, 0, {},
       "YYYY-MM-DD for whole days, else YYYY-MM-DDTHH:MM\n(:SS and a final Z for UTC allowed)",
       [](O& o, const V& v) { AddPayloadField(o, "event", "start", v.Text); }},
      {"", "event-end", 0, "WHEN", K::Text, 0, 0, {},
       "the end, written as the start and not before it;\nfor whole days the last day",
       [](O& o, const V& v) { AddPayloadField(o, "event", "end", v.Text); }},
      {"", "event-timezone", 0, "ZONE", K::Text, 0, 0, {},
       "the time zone of the times, as Asia/Tokyo\n(default: the phone's own)",
       [](O& o, const V& v) { AddPayloadField(o, "event", "timezone", v.Text); }},
      {"", "event-place", 0, "TEXT", K::Text, 0, 0, {}, "where it takes place",
       [](O& o, const V& v) { AddPayloadField(o, "event", "place", v.Text); }},
      {"", "event-description", 0, "TEXT", K::Text, 0, 0, {}, "what it is about",
       [](O& o, const V& v) { AddPayloadField(o, "event", "description", v.Text); }},
      {"", "mail-to", 0, "ADDRESS", K::Text, 0, 0, {},
       "mail to write (mailto:): recipient (repeatable)",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "to", v.Text); }},
      {"", "mail-cc", 0, "ADDRESS", K::Text, 0, 0, {}, "copy to (repeatable)",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "cc", v.Text); }},
      {"", "mail-bcc", 0, "ADDRESS", K::Text, 0, 0, {}, "blind copy to (repeatable)",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "bcc", v.Text); }},
      {"", "mail-subject", 0, "TEXT", K::Text, 0, 0, {}, "subject",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "subject", v.Text); }},
      {"", "mail-body", 0, "TEXT", K::Text, 0, 0, {}, "body",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "body", v.Text); }},
      {"", "mail-format", 0, "FORMAT", K::Text, 0, 0, {},
       "mailto (default) or matmsg (no copies)",
       [](O& o, const V& v) { AddPayloadField(o, "mail", "format", v.Text); }},
      {"", "sms-number", 0, "NUMBER", K::Text, 0, 0, {}, "SMS to send (SMSTO:): the number",
       [](O& o, const V& v) { AddPayloadField(o, "sms", "number", v.Text); }},
      {"", "sms-message", 0, "TEXT", K::Text, 0, 0, {}, "the message",
       [](O& o, const V& v) { AddPayloadField(o, "sms", "message", v.Text); }},
      {"", "tel", 0, "NUMBER", K::Text, 0, 0, {}, "phone number to call (tel:)",
       [](O& o, const V& v) { AddPayloadField(o, "tel", "number", v.Text); }},
      {"", "geo", 0, "LAT,LON", K::Text, 0, 0, {},
       "place to show (geo:): latitude -90..90 and\nlongitude -180..180 in decimal degrees, and an\n"
       "optional altitude in metres (LAT,LON,ALT)",
       [](O& o, const V& v) { AddGeoFields(o, v.Text); }},
      {"", "url", 0, "URL", K::Text, 0, 0, {},
       "web address to open: http:// or https://, checked;\nan internationalised domain written "
       "in punycode,\nthe rest's other characters percent-encoded",
       [](O& o, const V& v) { AddPayloadField(o, "url", "url", v.Text); }},
      {"", "payload", 0, "KIND", K::Text, 0, 0, {},
       "with --batch and --batch-format csv or tsv: each\nrow a KIND payload (wifi, contact, event, mail,\n"
       "sms, tel, geo or url) whose fields are the columns\nnamed after them (name, reading, tel, email, ...;\n"
       "tel, email, url, to, cc and bcc may repeat). A\ncontact's name column is its name, not the file's",
       [](O& o, const V& v) { o.BatchPayload = v.Text; }},
      {"Label sheets (qrmaker-cli --batch FILE --labels TEMPLATE -o sheets.pdf):", "labels", 0,
       "TEMPLATE", K::Text, 0, 0, {},
       "fill label sheets from --batch, one label a row:\nTEMPLATE is a built-in A4 sheet (A4-12, "
       "A4-18,\nA4-21, A4-24, A4-44, A4-65), a gLabels template\nas \"BRAND PART\" (Hisago ELM004, "
       "from the\nglabels-data package or your own in\n~/.config/libglabels/templates) or an .xml "
       "file\nof one template. Each label gets its symbol at the\nlargest module that fits inside "
       "its margins\n(or --module-mm) and its comment as a caption in\n--font at --font-size "
       "points, wrapped to the\nlabel and made smaller (down to 4 pt) when too\nlong. A csv or tsv "
       "--batch may give copies (labels\nof the row); name is not used. Writes one .pdf,\nor a "
       "picture a page as .png (at --dpi), .svg or\n.eps named with {n} as the page number "
       "(else\n-N before the extension)",
       [](O& o, const V& v) { o.Labels.Template = v.Text; }},
      {"", "labels-grid", 0, "GRID", K::Text, 0, 0, {},
       "a sheet no template names, as \"A4 3x8 margins\n8.5,13 gap 2.5,0\": the paper (A4, Letter, "
       "or WxH\nin mm), columns x rows, then any of margins\nLEFT,TOP, gap X,Y, size W,H, round R "
       "and padding P\n(mm); without size the labels fill the page\nbetween equal margins",
       [](O& o, const V& v) { o.Labels.Grid = v.Text; }},
      {"", "labels-list", 0, "[WORD]", K::OptionalText, 0, 0, {},
       "list the label sheets (those whose brand, part or\ndescription hold WORD): name, "
       "description,\nlabels a sheet and label size",
       [](O& o, const V& v) { o.Labels.ListWord = v.Text; }},
      {"", "caption", 0, "SIDE", K::Choice, 0, 0,
       {{"below", int(qrlayout::TCaptionSide::Below)}, {"beside", int(qrlayout::TCaptionSide::Beside)}},
       "{}: where a label's caption goes (default\nbelow the symbol; comment-up above it)",
       [](O& o, const V& v) { o.Labels.Caption = static_cast<qrlayout::TCaptionSide>(v.Number); }},
      {"", "min-module-mm", 0, "X", K::Text, 0, 0, {},
       "the smallest module a label's symbol may have, in\nmm (default 0.25, and at least 2 dots at "
       "--dpi\nwhen it is given or the pages are .png): the\ncaption is made smaller or moved beside "
       "first;\na label that still cannot hold its symbol is\nreported and not made (exit status 1)",
       [](O& o, const V& v) {
         // The limits of a row are whole numbers, so an option in millimetres is of kind Text and
         // has its range applied in the setter, as --module-mm does. ReadOptionValue passes the
         // text on unread, and a value such as 0.3 is first interpreted here. The setter does not
         // see its own row, so the option's name is spelled out again for DecimalIn and must be
         // changed together with the long name above. AcceptedValues gives nothing for such a row,
         // which is why its help has no {}.
         o.Labels.MinModuleMm = DecimalIn("--min-module-mm", v.Text, MinModuleMm, MaxModuleMm);
       }},
      {"", "labels-count", 0, "N", K::Integer, 1, 10000, {},
       "N labels of one TEXT instead of a --batch, {}:\nwith {seq} in the TEXT or the comments, "
       "asset\ntags and serial numbers",
       [](O& o, const V& v) { o.Labels.Count = v.Number; }},
      {"", "seq-start", 0, "N", K::Integer, 0, 999999999, {},
       "the number {seq} gives the first label, {}\n(default 1); each label takes the next, "
       "copies\ntoo, in the text and the captions",
       [](O& o, const V& v) { o.Labels.SeqStart = v.Number; }},
      {"", "seq-width", 0, "N", K::Integer, 1, 18, {},
       "the least digits of {seq}, zero-padded, {}\n(default 1)",
       [](O& o, const V& v) { o.Labels.SeqWidth = v.Number; }},
      {"", "start", 0, "N", K::Integer, 1, 10000, {},
       "the first label used on the first sheet, {}\n(a partly used sheet)",
       [](O& o, const V& v) { o.Labels.Start = v.Number; }},
      {"", "offset-mm", 0, "X,Y", K::Text, 0, 0, {},
       "move everything on the page X mm right and Y mm\ndown (negative: left, up) to correct "
       "the\nprinter's offset, read from a --calibration page",
       [](O& o, const V& v) { StoreLabelOffset(o, v.Text); }},
      {"", "calibration", 0, "", K::Flag, 0, 0, {},
       "one page of the sheet's label outlines and rulers\nfrom the paper's edges (no --batch "
       "needed)",
       [](O& o, const V&) { o.Labels.Calibration = true; }},
      {"", "outlines", 0, "", K::Flag, 0, 0, {}, "draw every label's edge",
       [](O& o, const V&) { o.Labels.Outlines = true; }},
      {"", "print", 0, "[PRINTER]", K::OptionalText, 0, 0, {},
       "send the sheets to the CUPS printer (default: the\nsystem's) at 100 % scale, with lp",
       [](O& o, const V& v) { o.Labels.Printer = v.Text; }},

      {"Reading back (qrmaker-cli --read IMAGE...):", "read", 0, "", K::Flag, 0, 0, {},
       "read every QR Code symbol in the pictures IMAGE...\n(PNG, BMP, JPEG, PBM, PGM or PPM; '-' "
       "reads\nstandard input) and write their data: a single\nsymbol's bytes, or a structured "
       "append series\njoined in order, to standard output or --output\n(a terminal is shown "
       "the text; anywhere else the\nbytes exactly as encoded). Several series or\nsymbols are "
       "written one after another, each after\nits Series=, Index=, Count=, Parity=, Eclevel=,\n"
       "Charset= and Length= lines. A series with pieces\nmissing or in conflict, a parity that "
       "does not\nmatch, or a picture without a symbol ends with\nexit status 3",
       [](O& o, const V&) { o.Read = true; }},
      {"", "split", 0, "DIR", K::Text, 0, 0, {},
       "with --read, write each series or single symbol\nto a file of its own in DIR "
       "(record-K-series-of-N.bin,\nrecord-K-symbol.bin: the K-th record)",
       [](O& o, const V& v) { o.SplitFolder = v.Text; }},
      {"", "partial", 0, "", K::Flag, 0, 0, {},
       "with --read, write what was found of a series with\npieces missing (the status is "
       "still 3); with --print\nof label sheets, print the labels made when some\nrows give none "
       "(without it a bad row prints nothing)",
       [](O& o, const V&) { o.Partial = true; }},
      {"", "text", 0, "", K::Flag, 0, 0, {},
       "with --read, write the data as UTF-8 text instead of\nthe bytes: decoded by the character "
       "set an ECI header\nnames; without one, UTF-8 when it is UTF-8 (not\nASCII), else Shift_JIS",
       [](O& o, const V&) { o.ReadText = true; }},
      {"", "raw", 0, "", K::Flag, 0, 0, {},
       "with --read, show a terminal the data's control\ncharacters as they are (by default "
       "they are shown\nescaped, \\033 for ESC, so that a symbol cannot\ndrive the terminal)",
       [](O& o, const V&) { o.RawTerminal = true; }},

      {" ", "help", 'h', "", K::Flag, 0, 0, {}, "print this help",
       [](O& o, const V&) { o.Help = true; }},
      {"", "version", 0, "", K::Flag, 0, 0, {}, "print the program's version",
       [](O& o, const V&) { o.ShowVersion = true; }},
  };
  // The vector is a function-local static: the first call builds it, later calls return the same
  // object, and the language makes that first call sound even when several threads arrive
  // together. It is const and never rebuilt, so references to its rows, and the strings and
  // choices inside them, stay usable until the program's statics are destroyed.
  return table;
}
// clang-format on

std::string Joined(const TChoices& choices) {
  // Lists the names of a choice with a bar between them, in the order of the row and without their
  // numbers. The caption sides, for instance, give below|beside. An empty list gives an empty
  // string.
  std::string list;
  // The bar goes before a name and only once the list has some text, so there is none at either
  // end. For left, center, right the list grows as left, left|center, left|center|right. The right
  // side is worked out before the append, so list.empty() still refers to the names before this
  // one. The test relies on names not being empty: an empty first name would leave the list empty,
  // and the second would get no bar.
  for (const auto& [name, value] : choices)
    list += (list.empty() ? "" : "|") + name;
  return list;
}

} // namespace

// Gives callers a read-only view of the rows in the order they are written above, which keeps the
// rows of one group together under their heading. The first call pays for building the table. To
// add an option, add a row: ReadOptionValue and AcceptedValues work from the kind and need no
// change unless the kind itself is new.
std::span<const TOptionSpec> OptionTable() {
  // The span holds just a pointer and a length, with no copy of the rows. That works because Table
  // returns a reference to a static vector; if it returned the vector by value, the span would
  // point into a temporary destroyed at the end of this statement.
  return Table();
}

// Words the values an option takes, from the same limits and choices that ReadOptionValue applies,
// so a changed limit shows up in the text without editing the help. An empty result means that the
// kind has no short list to show, not that the option takes no value: --output takes a file name
// and still gives an empty string.
std::string AcceptedValues(const TOptionSpec& option) {
  // Made before the switch because two kinds use it. Rows of the other kinds carry 0 for both
  // limits, so for them this is 0..0 and is dropped unused. The numbers come from the row, which
  // matters where the limit is a named constant such as qr::MaxPxmag: the text follows the
  // constant.
  const std::string range = std::to_string(option.Low) + ".." + std::to_string(option.High);
  switch (option.Kind) {
  // A plain range, as in 1..256 for --jobs or 0..8 for --logo-margin. Rules finer than a range,
  // such as the odd heights of --rmqr-height, cannot be expressed by the two limits and have to be
  // put in words in the row's help.
  case K::Integer:
    return range;
  // The word auto is accepted beside the range, so it is listed first: --masktype, with limits 0
  // and 7, gives auto|0..7. This kind has no entry in Choices; the word is part of the kind
  // itself.
  case K::AutoOrInteger:
    return "auto|" + range;
  // The names are shown, not the numbers they map to: --eclevel gives L|M|Q|H although the row
  // stores 0 to 3. Where names look like numbers, as in --angle, the result is 0|90|180|270, which
  // is a list of four words and not a range.
  case K::Choice:
    return Joined(option.Choices);
  // A fixed pattern in place of a range, since a colour is typed as six hex digits, two each for
  // red, green and blue. The colour rows use the same word as their value name, so the two must be
  // kept alike.
  case K::Colour:
    return "RRGGBB";
  // Flag, Text and OptionalText end here. A kind added to TValueKind also falls through to this
  // branch, and because there is a default the compiler is unlikely to warn of the missing case; a
  // {} in the help of such a row would then have nothing to stand for. ReadOptionValue has the
  // same shape and needs looking at together with this function.
  default:
    return "";
  }
}

// Turns the typed text into the value the row's setter expects, without storing anything:
// TCliOptions is not even passed in, so the caller still has to run the setter. The result uses
// one member at a time. Number is filled for Integer, AutoOrInteger, Choice and Colour, and Text
// stays empty; for the remaining kinds Text is filled and Number is 0. A setter must read the
// member that suits its row's kind, since the other one compiles just as well but yields 0 or an
// empty string.
TOptionValue ReadOptionValue(const TOptionSpec& option, const std::string& value) {
  // The readers below are given the option's name along with its value. It is always the long
  // form, even if the user typed the short one: a value given with -l is read under the name
  // --eclevel. The table stores names without dashes, so they are added here.
  const std::string name = "--" + std::string(option.Long);
  switch (option.Kind) {
  case K::Integer:
    // The limits are handed over from the row, the same two that AcceptedValues prints. For
    // --seq-width that is 1 and 18. Number is an int, so a new row's upper limit has to fit in
    // one; the largest written out in the table, 999999999 for --seq-start, does.
    return {IntegerIn(name, value, option.Low, option.High), ""};
  case K::AutoOrInteger:
    // Whatever number AutoOrIntegerIn returns for auto goes to the setter unchanged, and
    // --masktype stores it as it is. Code that reads Masktype therefore has to agree with
    // AutoOrIntegerIn on that number, and it must lie outside the row's range to be told apart
    // from a real choice.
    return {AutoOrIntegerIn(name, value, option.Low, option.High), ""};
  case K::Choice:
    // The word is exchanged for the int beside it in the row, and the setter casts that int back
    // to the enum it came from. For example, --eclevel Q gives 2 and --angle 270 gives 270.
    // Nothing ties the two halves of a row together at compile time, so the enum in the choices
    // and the one in the setter's static_cast must be changed together.
    return {ChoiceOf(name, value, option.Choices), ""};
  case K::Colour:
    // A colour shares the int member with the other numbers and is turned back into a qr::TColor
    // by the setters of --color, --back and --finder-color. Six hex digits need 24 bits, which an
    // int of 32 bits holds without touching the sign.
    return {int(ColourOf(name, value)), ""};
  default:
    // The text is passed on exactly as given, empty or not, and any check of its form is up to the
    // setter or to later code: StoreSymbolVersion gets the text of --symversion, AddGeoFields that
    // of --geo, and AddPayloadField that of the other payload options. Flags come through here
    // too, but their setters ignore the value, since being run is all they need; --wifi-hidden
    // supplies its own text, true, because payload fields are stored as strings.
    return {0, value};
  }
}

} // namespace qrcli
