#include "vector_output.h"

#include <algorithm>
#include <stdexcept>

#include "cli_errors.h"
#include "comment_spaces.h"
#include "emf_file.h"
#include "picture_formats.h"
#include "print_file.h"
#include "print_size.h"
#include "recorded_metafile.h"
#include "sjis.h"
#include "svg_file.h"
#include "wmf_file.h"

namespace qrcli {
namespace {

void WriteFile(const qr::TRecordedMetafile& picture, const TCliOptions& options) {
  const qr::TBackground background =
      options.Transparent ? qr::TBackground::Omit : qr::TBackground::Keep;
  const std::string& path = *options.OutputFile;
  const qr::TResolution resolution = OutputResolution(options);
  try {
    switch (options.OutputFormat) {
    case qr::TFileFormat::Emf:
      qr::WriteEmfFile(picture, path, background, resolution);
      break;
    case qr::TFileFormat::Wmf:
      qr::WriteWmfFile(picture, path, background, resolution);
      break;
    case qr::TFileFormat::Pdf:
      return WritePrintFile(picture, path, TPrintKind::Pdf, background, resolution);
    case qr::TFileFormat::Eps:
      return WritePrintFile(picture, path, TPrintKind::Eps, background, resolution);
    default:
      qr::WriteSvgFile(picture, path, background, resolution);
      break;
    }
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace

void WriteVectorPicture(qr::TQRCode& code, const TCliOptions& options) {
  code.SetSymbolEnabled(false);
  MakeRoomForComments(code, options);
  code.Picture().Clear();
  // Match first: it switches Transparent off, which a metafile needs; the
  // background is left out when the file is written instead.
  code.SetMatch(true);
  code.SetSymbolPicture(VectorFormat(options.OutputFormat).Picture);
  code.SetSymbolEnabled(true); // records every piece once

  auto* picture = dynamic_cast<qr::TRecordedMetafile*>(code.Picture().Graphic());
  if (!code.SymbolDisped() || picture == nullptr) {
    throw std::logic_error("the symbols made while searching the version could not be recorded");
  }
  // The comments were drawn in Shift_JIS, where one code may stand for two
  // characters (WAVE DASH and FULLWIDTH TILDE); the file's text keeps the
  // ones given.
  std::vector<std::u32string> given;
  for (const auto& comment : {options.CommentUp, options.CommentDown})
    if (comment)
      given.push_back(qr::Utf8ToCodePoints(*comment));
  picture->SetTextForms(given);
  WriteFile(*picture, options);
}

void WriteRecordedPicture(const qr::TRecordedMetafile& picture, const TCliOptions& options) {
  WriteFile(picture, options);
}

} // namespace qrcli
