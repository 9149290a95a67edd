// What the maker window asks of the desktop: message boxes, the save
// dialog, the printers, the stored settings, the clock and the folders.
// Tests give their own.
#pragma once

#include <QDateTime>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace qrapp {

// Whether printing can start: printers are listed; none are; or the print
// service does not answer, so none can be listed.
enum class TPrintState : std::uint8_t { Ready, NoPrinter, ServiceDown };

struct TFormServices {
  // A message box about a failure, with one OK button.
  std::function<void(QWidget* parent, const QString& text)> MessageBox;
  // A question with Yes and No buttons: true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> AskYesNo;
  // The save-picture dialog, offering the picture file types with BMP first:
  // the chosen file, or an empty text when cancelled.
  std::function<QString(QWidget* parent, const QString& proposed)> AskSaveName;
  // The open dialog for a logo picture: the chosen file, or an empty text
  // when cancelled.
  std::function<QString(QWidget* parent)> AskLogoFile;
  std::function<TPrintState()> PrintState;
  // The print dialog (printer, copies, a preview drawn by draw): the printer
  // as chosen, or nullptr when cancelled.
  std::function<std::unique_ptr<QPrinter>(QWidget* parent,
                                          const std::function<void(QPrinter&)>& draw)>
      AskPrinter;
  // The label dialog's: the PDF to write (proposed: a name to start from)
  // and the CSV or TSV file of rows; an empty text when cancelled.
  std::function<QString(QWidget* parent, const QString& proposed)> AskPdfName;
  std::function<QString(QWidget* parent)> AskRowsFile;
  // The command-line tool that makes label sheets.
  std::function<QString()> CliProgram;
  // Where the window's memory lives; nullptr to remember nothing.
  std::function<std::unique_ptr<QSettings>()> Settings;
  std::function<QDateTime()> Now;
  // The folder of the program's own executable file.
  std::function<QString()> ProgramFolder;
  // The user's pictures folder (which need not exist yet) and home folder.
  std::function<QString()> PicturesFolder;
  std::function<QString()> HomeFolder;
};

// The real desktop: QMessageBox titled with the program's name, QFileDialog,
// the system's printers through TPrintDialog, the user's settings file.
TFormServices DesktopServices();

} // namespace qrapp
