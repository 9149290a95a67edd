// The records of a --batch file: each line one TEXT, or the rows of a CSV or
// TSV table whose header names the columns. Every record comes out as a
// TBatchLine whose text is UTF-8, with its comments and the file it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "batch_input.h"
#include "batch_text.h"
#include "cli_options.h"

namespace qrcli {

class TBatchRecordReader {
public:
  // pattern: the --output name pattern of the lines' files; empty when the
  // lines write no files of their own (the name column is then not used).
  // payload: the kind whose fields the table's columns give, with --payload.
  TBatchRecordReader(TBatchReader& lines, std::optional<qr::TCharset> encoding, TBatchFormat format,
                     std::string pattern, std::optional<std::string> payload = std::nullopt);

  // The next record, numbered by the line it starts on; nullopt at the end.
  // A record that cannot be made carries its Error. Throws EInputError for
  // a header without a text column and for read errors.
  std::optional<TBatchLine> Next();

  std::int64_t BytesConsumed() const { return FLines.BytesConsumed(); }
  std::optional<std::int64_t> Size() const { return FLines.Size(); }

private:
  // Where each column of the table is (-1: the table has none).
  struct TColumns {
    int Text = -1, Comment = -1, CommentUp = -1, Name = -1, Copies = -1;
  };

  std::optional<TBatchLine> NextDecoded();
  void ReadHeader();
  bool JoinQuotedLines(TBatchLine& record, std::optional<std::vector<std::string>>& fields);
  void TakeFields(TBatchLine& record, const std::vector<std::string>& fields);
  void ClaimFile(TBatchLine& record);
  bool TakePayloadColumn(const std::string& name, std::size_t column);

  TBatchReader& FLines;
  TBatchTextDecoder FDecoder;
  TBatchFormat FFormat;
  std::string FPattern;
  bool FHeaderRead = false;
  TColumns FColumns;
  std::size_t FHeaderCells = 0;
  // With a payload: each column that gives one of its fields, with the field's name.
  std::optional<std::string> FPayload;
  std::vector<std::pair<std::string, int>> FPayloadColumns;
  // The header's columns that give no field, told with the first row.
  std::string FHeaderWarning;
  // The line that writes each named file, so that no two write the same one.
  std::unordered_map<std::string, std::int64_t> FFiles;
};

} // namespace qrcli
