// What the maker window's QtTest suites share: a stand-in desktop and the
// readers that decode what the window shows, saves and prints.
#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QStringEncoder>
#include <memory>

#include "main_window.h"
#include "memo.h"
#include "qt_bitmap_image.h"
#include "zxing_reader.h"

namespace qrtest {

struct TMessage {
  QString Text, Caption;
};

// Stands in for the desktop: records message boxes, answers the save
// dialog, the yes/no questions and the printer as the test says, and tells a
// fixed time and fixed folders.
struct TFakeDesktop {
  QList<TMessage> Messages;
  QList<TMessage> Questions;
  bool Answer = false; // the answer to every yes/no question
  QList<QString> Proposed;
  QString SaveAs;  // empty: the user cancels
  QString PdfFile; // empty: no printer installed
  QString ProgramFolder = QDir::tempPath();
  QString PicturesFolder = QDir::tempPath();
  QString HomeFolder = QDir::homePath();
  QDateTime Now = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5));

  qrapp::TFormServices Services() {
    qrapp::TFormServices s;
    s.MessageBox = [this](QWidget*, const QString& text, const QString& caption) {
      Messages.push_back({text, caption});
    };
    s.AskYesNo = [this](QWidget*, const QString& text, const QString& caption) {
      Questions.push_back({text, caption});
      return Answer;
    };
    s.AskSaveName = [this](QWidget*, const QString& proposed) {
      Proposed.push_back(proposed);
      return SaveAs;
    };
    s.DefaultPrinter = [this]() -> std::unique_ptr<QPrinter> {
      if (PdfFile.isEmpty())
        return nullptr;
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(PdfFile);
      return printer;
    };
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

} // namespace qrtest
