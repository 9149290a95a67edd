// The desktop clipboard on a real X server (Xvfb, started here), with xclip
// as the other program: text it copies reaches a watching component, and
// what CopyToClipboard places there reads back through xclip and decodes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>

#include "file_contents.h"
#include "memory_graphics_factory.h"
#include "png_file.h"
#include "qrcode.h"
#include "qt_clipboard.h"
#include "shell_command.h"
#include "sjis.h"
#include "vector_readers.h"
#include "xvfb_display.h"

namespace {

namespace fs = std::filesystem;

// One X server and one application for the whole test program.
class TDesktop : public ::testing::Environment {
public:
  // The order matters: the application connects to the X server and picks its platform plugin
  // while it is constructed, so the server must be running and the variable set before that.
  void SetUp() override {
    FDisplay = std::make_unique<qrtest::TXvfbDisplay>();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static and outlast this call.
    static int argc = 1;
    static char name[] = "qt_clipboard_tests";
    static char* argv[] = {name, nullptr};
    FApp = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override {
    // The application goes first, while the server it is connected to still runs.
    FApp.reset();
    FDisplay.reset();
  }

private:
  std::unique_ptr<qrtest::TXvfbDisplay> FDisplay;
  std::unique_ptr<QGuiApplication> FApp;
};

// Registered during static initialisation, so SetUp runs before the first test. GoogleTest takes
// ownership of the object and deletes it.
const auto* const Desktop = ::testing::AddGlobalTestEnvironment(new TDesktop);

// Handles the events that are waiting, for at most about 20 ms. It does not wait for new ones, so
// callers repeat it.
void Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits for condition while the application answers the X server.
bool WaitFor(const std::function<bool()>& condition) {
  // A steady clock, so that a change of the system time neither shortens nor stretches the ten
  // seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    Pump();
  }
  return true;
}

// Runs a shell command while this process keeps serving the clipboard it owns.
int RunPumping(const std::string& command) {
  // A program that reads the clipboard asks its owner for the data, and here the owner is this
  // process. If this thread blocked until the command ended, the request would go unanswered and
  // both would wait. The command therefore runs on another thread, and the events are handled on
  // this one.
  auto done = std::async(std::launch::async, [command] { return qrtest::RunCommand(command); });
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    Pump();
  return done.get();
}

// xclip copies text, as any program would. Returns once this process has
// seen the change, so that it cannot reach a watch started afterwards.
void CopyWithXclip(const std::string& utf8) {
  // Counted as well as comparing the text, because the clipboard might already hold the same text
  // from before.
  int changes = 0;
  const QMetaObject::Connection counter =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { ++changes; });
  const fs::path file = fs::temp_directory_path() / "qr-clip-text";
  // The text stands between single quotes in the shell, so it must not contain one. Using printf
  // with %s adds no line break at the end.
  qrtest::RunCommand("printf '%s' '" + utf8 + "' > '" + file.string() + "'");
  // xclip stays in the background to serve the text it copied. Sending its output away keeps it
  // from holding open the output it inherited.
  EXPECT_EQ(RunPumping("xclip -selection clipboard -i '" + file.string() + "' > /dev/null 2>&1"),
            0);
  EXPECT_TRUE(WaitFor(
      [&] { return changes > 0 && QGuiApplication::clipboard()->text().toStdString() == utf8; }));
  // The handler refers to the local counter, so it must be disconnected before this function
  // returns.
  QObject::disconnect(counter);
}

// A component with its clipboard and a record of what both report. The handlers capture this, so a
// watcher has to stay where it was built.
struct TWatcher {
  std::vector<std::string> Reports;
  qr::TQtClipboard Clipboard{[this](const std::string& m) { Reports.push_back(m); }};
  qr::TMemoryGraphicsFactory Graphics;
  // Declared after the clipboard and the graphics factory it uses, so it is destroyed before them.
  std::unique_ptr<qr::TQRCode> Q = std::make_unique<qr::TQRCode>(Graphics, &Clipboard);
  std::vector<bool> Watches;
  TWatcher() {
    Q->SetOnChangedCode({"Log", [this](qr::TQRCode&, bool watch) { Watches.push_back(watch); }});
  }
};

TEST(QtClipboard, TextCopiedAfterTheWatchStartsBecomesCodeAndEarlierTextDoesNot) {
  CopyWithXclip("was there before");
  TWatcher w;
  w.Q->SetClipWatch(true);
  // That something does not happen cannot be waited for, so a few rounds of events give the
  // earlier text a chance to arrive wrongly.
  for (int i = 0; i < 10; ++i)
    Pump();
  EXPECT_EQ(w.Q->Code(), "");

  CopyWithXclip("QRコード 42");
  ASSERT_TRUE(WaitFor([&] { return !w.Q->Code().empty(); }));
  EXPECT_EQ(w.Q->Code(), qr::Utf8ToShiftJis("QRコード 42"));
  // Exactly one change was reported, with the watch flag set: the text from before the watch
  // caused none.
  EXPECT_EQ(w.Watches, std::vector<bool>{true});
  EXPECT_TRUE(w.Q->SymbolDisped()) << "the text was drawn as a symbol";

  // No Shift_JIS form: reported, nothing pasted, and the watch goes on.
  CopyWithXclip("caf\u00e9");
  ASSERT_TRUE(WaitFor([&] { return !w.Reports.empty(); }));
  // The message must name the character that could not be converted.
  EXPECT_NE(w.Reports[0].find("U+00E9"), std::string::npos) << w.Reports[0];
  EXPECT_EQ(w.Q->Code(), qr::Utf8ToShiftJis("QRコード 42"));
  CopyWithXclip("next");
  ASSERT_TRUE(WaitFor([&] { return w.Q->Code() == "next"; }));

  w.Q->SetClipWatch(false);
  CopyWithXclip("not watched");
  // Pumps a while longer so that a watch still running would have had time to replace the code.
  for (int i = 0; i < 20; ++i)
    Pump();
  EXPECT_EQ(w.Q->Code(), "next");
}

struct TPasteCase {
  qr::TPictures Picture;
  const char* Target; // the MIME type xclip asks for
  const char* Extension;
};

TEST(QtClipboard, WhatCopyToClipboardPlacesReadsBackThroughXclipAndDecodes) {
  // The picEMF picture is read twice, as it is offered both as a metafile and as SVG. The
  // extension tells the decoding helpers below what kind of file they get.
  const TPasteCase cases[] = {
      {qr::picBMP, "image/png", ".png"},
      {qr::picEMF, "image/x-emf", ".emf"},
      {qr::picEMF, "image/svg+xml", ".svg"},
      {qr::picWMF, "image/x-wmf", ".wmf"},
  };
  const fs::path dir = fs::temp_directory_path() / "qr-clip-paste";
  fs::create_directories(dir);
  for (const TPasteCase& c : cases) {
    SCOPED_TRACE(c.Target);
    TWatcher w;
    // The settings are made while the symbol is disabled, and enabling it comes last. The check
    // that follows makes sure a symbol is there to be copied.
    w.Q->SetSymbolEnabled(false);
    w.Q->SetMatch(true);
    w.Q->SetSymbolPicture(c.Picture);
    w.Q->SetPxmag(4);
    w.Q->SetVersion(2);
    w.Q->SetCommentDown("pasted");
    w.Q->SetSymbolSpaceDown(20);
    w.Q->SetCode("clipboard picture");
    w.Q->SetSymbolEnabled(true);
    ASSERT_TRUE(w.Q->SymbolDisped());
    w.Q->CopyToClipboard();

    const std::string file = (dir / (std::string("pasted") + c.Extension)).string();
    // This process owns the clipboard now, so xclip can only get the picture while events are
    // being handled here.
    ASSERT_EQ(RunPumping(std::string("xclip -selection clipboard -o -t ") + c.Target + " > '" +
                         file + "'"),
              0);
    const std::string targetsFile = (dir / "targets").string();
    // TARGETS is the X selection's own list of the types its owner offers, so it shows what a
    // pasting program could choose from.
    ASSERT_EQ(RunPumping("xclip -selection clipboard -o -t TARGETS > '" + targetsFile + "'"), 0);
    const std::string targets = qrtest::FileContents(targetsFile);
    if (c.Picture == qr::picWMF) {
      EXPECT_EQ(targets.find("image/x-emf"), std::string::npos) << "the Windows metafile only";
      EXPECT_EQ(targets.find("image/png"), std::string::npos) << targets;
    }
    if (c.Picture == qr::picEMF) {
      EXPECT_NE(targets.find("image/svg+xml"), std::string::npos) << targets;
    }

    qrtest::TDecoded decoded;
    if (c.Picture == qr::picBMP) {
      const auto bitmap = qr::ReadPngFile(file);
      // The pasted picture must have the width of the component's own graphic, so it was not
      // scaled on the way.
      EXPECT_EQ(bitmap->Width(), w.Q->Picture().Graphic()->Width());
      decoded = qrtest::DecodeGrey(qrtest::GreyOfPngFile(file), false);
    } else {
      decoded = qrtest::DecodeVectorFile(file);
      // The comment under the symbol must still be found as text after the vector file has been
      // converted to SVG.
      EXPECT_TRUE(qrtest::SvgHasText(qrtest::FileContents(qrtest::ReaderSvgPath(file)), "pasted"));
    }
    EXPECT_EQ(decoded.Bytes, "clipboard picture");
  }
  fs::remove_all(dir);
}

} // namespace
