/*
 * Records the sheet as drawing operations and writes the recording in the vector format asked for.
 * WriteVectorPicture makes room for the comments first, because that completes the job RecordSheet
 * takes its plan from, then attaches the comment texts and writes. WriteRecordedPicture joins at
 * the last step with a finished recording. Runtime errors of the writers become EInputError,
 * whereas an incomplete or unsuitable recording is a logic_error.
 */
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
      // Any format without a case above ends here as SVG, so callers must have chosen a vector
      // format beforehand.
      qr::WriteSvgFile(picture, path, background, resolution);
      break;
    }
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

// A recording of its own, made by graphics once the first piece is built.
class TNewRecording final : public qr::TMetafileSheet {
public:
  // Only a reference to graphics is kept, so the factory must outlive this object.
  TNewRecording(qr::TGraphicsFactory& graphics, qr::TColor back)
      : TMetafileSheet(back), FGraphics(graphics) {}
  // Gives up ownership and leaves FMetafile null, so it is called once, after the drawing is done.
  // The result is null if Open was never called.
  std::unique_ptr<qr::TMetafile> Take() { return std::move(FMetafile); }

protected:
  qr::TMetafile& Open(std::int32_t width, std::int32_t height) override {
    FMetafile = FGraphics.NewMetafile();
    FMetafile->SetSize(width, height);
    return *FMetafile;
  }

private:
  qr::TGraphicsFactory& FGraphics;
  std::unique_ptr<qr::TMetafile> FMetafile;
};

// Every piece recorded once, on the sheet's background, from the picture's
// corner; a writer leaves the background out for --transparent.
std::unique_ptr<qr::TMetafile> RecordSheet(TSymbolSet& symbols, qr::TGraphicsFactory& graphics) {
  const qr::TSheetPlan plan = symbols.Plan();
  // The size is checked before the target exists, so that a sheet that does not fit is refused
  // before anything is recorded.
  qr::CheckSheetFits(qr::SheetExtentOf(plan.Layout), symbols.Job.Origin, true);
  TNewRecording target(graphics, plan.BackColor);
  qr::TEncoderPieces pieces(*symbols.Encoder);
  // The pieces are built again from the encoder while drawing. A result below Count means that one
  // failed, and throwing here keeps a partial sheet from being written.
  if (qr::DrawSheet(plan, pieces, target, symbols.Job.Origin) != plan.Layout.Count)
    throw std::logic_error("the symbols made while searching the version could not be recorded");
  return target.Take();
}

// The comments were drawn in Shift_JIS, where one code may stand for two
// characters (WAVE DASH and FULLWIDTH TILDE); the file's text keeps the
// ones given.
void KeepGivenTexts(qr::TRecordedMetafile& picture, const TCliOptions& options) {
  std::vector<std::u32string> given;
  // A comment that was not given adds no entry, so the list holds from zero to two texts.
  for (const auto& comment : {options.CommentUp, options.CommentDown})
    if (comment)
      given.push_back(qr::Utf8ToCodePoints(*comment));
  picture.SetTextForms(given);
}

} // namespace

std::unique_ptr<qr::TGraphic> WriteVectorPicture(TSymbolSet& symbols, const TCliOptions& options,
                                                 qr::TGraphicsFactory& graphics) {
  MakeRoomForComments(symbols, options, graphics);
  std::unique_ptr<qr::TMetafile> recording = RecordSheet(symbols, graphics);
  // The factory promises only the base type, but the writers need a TRecordedMetafile. The pointer
  // borrows from recording, which keeps ownership and is returned to the caller.
  auto* picture = dynamic_cast<qr::TRecordedMetafile*>(recording.get());
  if (picture == nullptr)
    throw std::logic_error("the graphics made a recording that cannot be written");
  // Has to precede the write, since it changes the recording the writer reads.
  KeepGivenTexts(*picture, options);
  WriteFile(*picture, options);
  return recording;
}

void WriteRecordedPicture(const qr::TRecordedMetafile& picture, const TCliOptions& options) {
  WriteFile(picture, options);
}

} // namespace qrcli
