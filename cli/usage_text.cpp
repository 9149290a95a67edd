#include "usage_text.h"

#ifndef QRMAKER_VERSION
#error "QRMAKER_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace qrcli {

std::string VersionText() {
  return std::string(ProgramName) + " " + QRMAKER_VERSION + "\n";
}

std::string UsageText() {
  return R"(Usage: qrmaker-cli [OPTIONS] [TEXT]
Makes QR Code symbols from TEXT or from the bytes of a file.

Data:
  TEXT                    UTF-8 text, converted to Shift_JIS (code page 932);
                          a character with no Shift_JIS form is an error
  -i, --input FILE        data bytes read from FILE exactly as they are
                          ('-' reads standard input)
      --binary            read the data with tilde escapes: ~hh..~ gives the
                          bytes of the hex pairs, ~~ a tilde

Symbol:
  -v, --symversion N      version 1..40 (default: the smallest version in which
                          every piece is made)
  -l, --eclevel L|M|Q|H   error correction level (default L)
      --emode MODE        auto|numeric|alnum|byte|kanji (default auto)
      --masktype M        auto|0..7 (default auto)
      --mode MODE         single|connect|plus (default single)
      --count N           pieces the data is split into, 1..1024 (default 1);
                          above 1 single becomes connect, above 16 plus.
                          single takes 1, connect 2..16, plus 2..1024
      --pxmag N           pixels per module, 1..10 (default 1)

Output (without --pbm or --output the symbols are drawn in the terminal,
dark modules in the terminal's text colour):
      --pbm               print the PBM text of every symbol to standard output
      --info              print Name=value lines to standard error: Version,
                          Eclevel, EmodeR, MasktypeR, Mode, Count, Parity, Len,
                          Capacity, SymbolDisped
  -o, --output FILE       write the picture to FILE; .bmp or .png, or the
                          vector formats .emf, .wmf or .svg (comments stay
                          text; no --angle or --reverse). An existing file is
                          replaced only once the new one is complete.
                          Pictures above 100 million pixels are refused
      --watch-clipboard   make symbols of every text copied to the clipboard
                          from now on, drawn in the terminal or written to the
                          --output file (replaced each time), until Ctrl+C

Picture (for --output):
      --angle A           turn the sheet by 0|90|180|270 degrees clockwise
      --reverse           mirror the sheet left to right
      --column N          symbols per sheet row, 1..1024 (default 16)
      --comment-up TEXT   comment above each symbol (UTF-8)
      --comment-down TEXT comment below each symbol (UTF-8)
      --comment-up-loc L, --comment-down-loc L
                          left|center|right (default left)
      --numbering N       none|head|tail|ifvoid: how the comments of a series
                          show the piece number: head before each comment,
                          tail after it, ifvoid only in place of an empty
                          one; all but none turn empty comments into the
                          number (default ifvoid)
      --color RRGGBB      colour of the dark modules (hex, default 000000)
      --back RRGGBB       background colour (hex, default FFFFFF)
      --transparent       leave the background unpainted (white in a bitmap
                          file, left out of a vector file)
      --space-up N, --space-down N, --space-left N, --space-right N
                          pixels around each symbol inside its cell; where a
                          comment needs room and no space was given, the cell
                          grows to hold it
      --left N, --top N   pixels before the sheet in the picture (default 0)
      --font NAME         comment font (default: the system's default face)
      --font-size N       comment font size in points, 1..500 (default 9)

  -h, --help              print this help
      --version           print the program's version

Exit status:
  0  every symbol was made
  1  the data does not fit the version and level, or the fixed mode cannot
     represent it (the message names the piece and the reason)
  2  usage error, unreadable input, text with no Shift_JIS form, or a picture
     that cannot be written

Examples:
  qrmaker-cli "Hello, world"
  qrmaker-cli -l H --info "01234567"
  qrmaker-cli --count 3 -o series.png --comment-down "part" --numbering tail "a longer text"
  printf 'raw\001bytes' | qrmaker-cli -i - --pbm
  qrmaker-cli -l M --pxmag 4 --comment-down "Invoice 42" -o invoice.svg "INV-42"
  qrmaker-cli --watch-clipboard -o latest.png
)";
}

} // namespace qrcli
