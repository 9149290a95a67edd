// What the maker window asks of the desktop: message boxes, the save
// dialog, the printer, the clock and the folders. Tests give their own.
#pragma once

#include <QDateTime>
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace qrapp {

struct TFormServices {
  // A message box with one OK button.
  std::function<void(QWidget* parent, const QString& text, const QString& caption)> MessageBox;
  // A question with Yes and No buttons: true for Yes.
  std::function<bool(QWidget* parent, const QString& text, const QString& caption)> AskYesNo;
  // The save-picture dialog, offering the picture file types with BMP first:
  // the chosen file, or an empty text when cancelled.
  std::function<QString(QWidget* parent, const QString& proposed)> AskSaveName;
  // The default printer, or nullptr when none is installed.
  std::function<std::unique_ptr<QPrinter>()> DefaultPrinter;
  std::function<QDateTime()> Now;
  // The folder of the program's own executable file.
  std::function<QString()> ProgramFolder;
  // The user's pictures folder (which need not exist yet) and home folder.
  std::function<QString()> PicturesFolder;
  std::function<QString()> HomeFolder;
};

// The real desktop: QMessageBox, QFileDialog, the system's default printer.
TFormServices DesktopServices();

} // namespace qrapp
