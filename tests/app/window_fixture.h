// What the maker window's QtTest suites share: a stand-in desktop and the
// readers that decode what the window shows, saves and prints.
#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "main_window.h"
#include "memo.h"
#include "qt_bitmap_image.h"
#include "window_memory.h"
#include "zxing_reader.h"

namespace qrtest {

struct TMessage {
  QString Text;
};

// Stands in for the desktop: records message boxes, answers the save
// dialog, the yes/no questions and the print dialog as the test says, keeps
// the window's memory in a settings file of its own, and tells a fixed time
// and fixed folders.
struct TFakeDesktop {
  QList<TMessage> Messages;
  QList<TMessage> Questions;
  bool Answer = false; // the answer to every yes/no question
  QList<QString> Proposed;
  QList<QString> NextSaveAs; // the save dialog's choices in turn, before SaveAs
  QString SaveAs;            // empty: the user cancels
  QString PdfFile;           // the print dialog's choice: a PDF file; empty: the user cancels
  QString LogoFile;          // the logo dialog's choice; empty: the user cancels
  QString PdfSaveAs;         // the label dialog's PDF; empty: the user cancels
  QString RowsFile;          // the label dialog's CSV or TSV file; empty: the user cancels
  qrapp::TPrintState PrintState = qrapp::TPrintState::Ready;
  int PrintDialogs = 0; // print dialogs shown
  // A settings file for this desktop alone; a copy of the desktop shares it.
  std::shared_ptr<QTemporaryDir> SettingsDir = std::make_shared<QTemporaryDir>();
  QString SettingsFile() const { return SettingsDir->filePath("qrmaker.ini"); }
  QString ProgramFolder = QDir::tempPath();
  QString PicturesFolder = QDir::tempPath();
  QString HomeFolder = QDir::homePath();
  QDateTime Now = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5));

  qrapp::TFormServices Services() {
    qrapp::TFormServices s;
    s.MessageBox = [this](QWidget*, const QString& text) { Messages.push_back({text}); };
    s.AskYesNo = [this](QWidget*, const QString& text) {
      Questions.push_back({text});
      return Answer;
    };
    s.AskSaveName = [this](QWidget*, const QString& proposed) {
      Proposed.push_back(proposed);
      return NextSaveAs.isEmpty() ? SaveAs : NextSaveAs.takeFirst();
    };
    s.AskLogoFile = [this](QWidget*) { return LogoFile; };
    s.AskPdfName = [this](QWidget*, const QString&) { return PdfSaveAs; };
    s.AskRowsFile = [this](QWidget*) { return RowsFile; };
    // The tool built beside the tests.
    s.CliProgram = [] {
      return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qrmaker-cli"));
    };
    s.PrintState = [this] { return PrintState; };
    s.AskPrinter = [this](QWidget*,
                          const std::function<void(QPrinter&)>&) -> std::unique_ptr<QPrinter> {
      ++PrintDialogs;
      if (PdfFile.isEmpty())
        return nullptr;
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(PdfFile);
      return printer;
    };
    s.Settings = [this] { return qrapp::ReadableSettings(SettingsFile()); };
    s.Now = [this] { return Now; };
    s.ProgramFolder = [this] { return ProgramFolder; };
    s.PicturesFolder = [this] { return PicturesFolder; };
    s.HomeFolder = [this] { return HomeFolder; };
    return s;
  }
};

inline TGreyImage Grey(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  TGreyImage out{grey.width(), grey.height(), {}};
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    out.Pixels.insert(out.Pixels.end(), row, row + grey.width());
  }
  return out;
}

inline TDecoded DecodeImage(const QImage& image) {
  return DecodeGrey(Grey(image), false);
}

inline TDecoded DecodeSymbol(const qrapp::TForm1& form) {
  const qr::TBitmap* bitmap = form.QRCode1.Picture().AsBitmap();
  if (bitmap == nullptr)
    return {};
  return DecodeImage(qr::ToQImage(*bitmap));
}

inline QByteArray ShiftJis(const QString& text) {
  QStringEncoder encoder("Shift_JIS");
  return encoder.encode(text);
}

inline bool Shown(const QWidget* w) {
  return !w->isHidden();
}

// A new window on a new fake desktop, shown; false when it never appeared.
inline bool OpenWindow(TFakeDesktop& desktop, std::unique_ptr<qrapp::TForm1>& form) {
  desktop = TFakeDesktop();
  form = std::make_unique<qrapp::TForm1>(desktop.Services());
  form->show();
  return QTest::qWaitForWindowExposed(form.get());
}

} // namespace qrtest
