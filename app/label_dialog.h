// 「ラベル印刷…」: the memo's lines, or the rows of a CSV or TSV file, on a
// sheet of labels. The sheets, the placing of each label, the pages, the
// PDF and the printing are the command line's own (qrmaker-cli --labels),
// run as a program: the dialog only gathers the choices, shows the pages
// and says what became of each row.
#pragma once

#include <QDialog>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace qrapp {

// What the dialog asks of the desktop.
struct TLabelServices {
  QString CliProgram; // the command-line tool, beside the window's program
  std::function<std::unique_ptr<QSettings>()> Settings;
  // The save dialog for the PDF, and the open dialog for a CSV or TSV file:
  // the chosen file, or an empty text when cancelled.
  std::function<QString(QWidget* parent, const QString& proposed)> AskPdfName;
  std::function<QString(QWidget* parent)> AskRowsFile;
};

class TLabelDialog : public QDialog {
  Q_OBJECT
public:
  TLabelDialog(const QString& memoText, TLabelServices services, QWidget* parent = nullptr);
  ~TLabelDialog() override;

  QLineEdit* Search;
  QListWidget* Sheets; // each item's data: the sheet's name for --labels
  QRadioButton* FromMemo;
  QRadioButton* FromFile;
  QLineEdit* RowsFile;
  QSpinBox* Start;
  QDoubleSpinBox* OffsetX;
  QDoubleSpinBox* OffsetY;
  QSpinBox* CaptionPt;
  QComboBox* Printers;
  QPlainTextEdit* Messages; // one line per row that gives no label
  QPushButton* PrintButton;
  QPushButton* SaveButton;

  // The sheet chosen, empty when none is.
  QString SheetName() const;
  // The pages of the last preview, at their real proportions with the
  // labels' outlines.
  const QList<QImage>& PreviewPages() const { return FPages; }
  // Draws the preview again now (it follows each change after a pause).
  void UpdatePreview();
  // Writes the sheets to a PDF file / sends them to the printer chosen;
  // false when nothing was written (the reason is in Messages).
  bool SavePdf(const QString& file);
  bool Print();

private:
  void FillSheets();
  void FilterSheets();
  QStringList Arguments() const;
  // Runs the tool with the choices and extra; its reports of rows go to
  // Messages. False when it wrote nothing.
  bool Run(const QStringList& extra);
  void Remember();
  void Recall();
  void AskRows();
  void ShowPages();

  TLabelServices FServices;
  QString FMemoText;
  QTemporaryDir FWork; // the memo's lines and the preview's pages
  QTimer FPreviewTimer;
  QList<QImage> FPages;
  QVBoxLayout* FPagesBox = nullptr;
  QLabel* FStatus = nullptr;
};

} // namespace qrapp
