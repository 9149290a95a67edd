// Replacing files: nothing left behind, links kept, interruptions cleaned up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "file_contents.h"
#include "temp_dir.h"
#include "temporary_cleanup.h"

namespace qr {
namespace {

namespace fs = std::filesystem;

class FileSafety : public testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return (FDir / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  qrtest::TTempDir FDir;
};

const std::vector<std::uint8_t> Bytes = {'n', 'e', 'w'};

TEST_F(FileSafety, BothKindsOfTemporaryLeaveOnlyTheFile) {
  for (TTemporaryKind kind : {TTemporaryKind::Unnamed, TTemporaryKind::Named}) {
    const std::string path = PathOf("out.bin");
    std::ofstream(path) << "old";
    WriteFileAtomically(path, Bytes, kind);
    EXPECT_EQ(qrtest::FileContents(path), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
    fs::remove(path);
  }
}

TEST_F(FileSafety, ANewFileGetsTheModeTheUmaskGives) {
  const mode_t saved = umask(027);
  for (TTemporaryKind kind : {TTemporaryKind::Unnamed, TTemporaryKind::Named}) {
    const std::string path = PathOf(kind == TTemporaryKind::Unnamed ? "unnamed" : "named");
    WriteFileAtomically(path, Bytes, kind);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
  umask(saved);
}

TEST_F(FileSafety, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  fs::create_directory(FDir / "real");
  std::ofstream(FDir / "real" / "target.png") << "old";
  fs::create_symlink("real/target.png", FDir / "link.png");
  fs::create_symlink("link.png", FDir / "chain.png");
  WriteFileAtomically(PathOf("chain.png"), Bytes);
  EXPECT_TRUE(fs::is_symlink(FDir / "link.png"));
  EXPECT_TRUE(fs::is_symlink(FDir / "chain.png"));
  EXPECT_EQ(qrtest::FileContents(PathOf("real/target.png")), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.png", "link.png", "real"}));

  // A link to a file that does not exist yet makes the target.
  fs::create_symlink("real/fresh.png", FDir / "dangling.png");
  WriteFileAtomically(PathOf("dangling.png"), Bytes);
  EXPECT_TRUE(fs::is_symlink(FDir / "dangling.png"));
  EXPECT_EQ(qrtest::FileContents(PathOf("real/fresh.png")), "new");
}

TEST_F(FileSafety, ALoopOfLinksIsAnErrorNamingThePath) {
  fs::create_symlink("b", FDir / "a");
  fs::create_symlink("a", FDir / "b");
  try {
    WriteFileAtomically(PathOf("a"), Bytes);
    FAIL() << "wrote through a loop";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write " + PathOf("a") + ": " + std::strerror(ELOOP));
  }
}

// Under deferred syncs (a batch) new files, replaced files and links land
// as they do one by one, from several threads, and nothing is left beside them.
TEST_F(FileSafety, DeferredSyncsWriteTheSameFiles) {
  std::ofstream(PathOf("old.bin")) << "old";
  fs::permissions(FDir / "old.bin", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("target.bin", FDir / "link.bin");
  {
    const TDeferredSync outer;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([this, i] {
        const TDeferredSync inner;
        WriteFileAtomically(PathOf("new" + std::to_string(i) + ".bin"), Bytes,
                            i % 2 == 0 ? TTemporaryKind::Unnamed : TTemporaryKind::Named);
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    WriteFileAtomically(PathOf("old.bin"), Bytes);
    WriteFileAtomically(PathOf("link.bin"), Bytes);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.bin", "new0.bin", "new1.bin", "new2.bin",
                                               "new3.bin", "old.bin", "target.bin"}));
  for (const char* name : {"new0.bin", "new3.bin", "old.bin", "target.bin"})
    EXPECT_EQ(qrtest::FileContents(PathOf(name)), "new") << name;
  EXPECT_TRUE(fs::is_symlink(FDir / "link.bin"));
  EXPECT_EQ(fs::status(FDir / "old.bin").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// The end of a batch reports a folder it could not sync: the files written
// there are not known to be on disk.
TEST_F(FileSafety, DeferredSyncReportsAFolderItCannotSync) {
  fs::create_directory(FDir / "gone");
  TDeferredSync batch;
  WriteFileAtomically(PathOf("gone/new.bin"), Bytes);
  fs::remove_all(FDir / "gone");
  try {
    batch.Finish();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot sync " + PathOf("gone") + ": " + std::strerror(ENOENT));
  }
}

// A process told to stop while a named temporary file exists removes it and
// still ends by the signal.
TEST_F(FileSafety, SigtermSigintAndSighupRemoveTheNamedTemporary) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string temporary = PathOf("out.png.qrmaker-tmp-1-1");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream(temporary) << "half a picture";
      const TRemoveOnSignal cleanup(temporary);
      raise(signal);
      _exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(fs::exists(temporary));
  }
}

// Files written in parallel each have their temporary: a signal removes
// every one that exists, whichever thread made it.
TEST_F(FileSafety, ASignalRemovesTheTemporariesOfEveryThread) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i)
      paths.push_back(PathOf("part" + std::to_string(i) + ".png.qrmaker-tmp-1-1"));
    std::vector<std::unique_ptr<TRemoveOnSignal>> cleanups(paths.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      threads.emplace_back([&, i] {
        std::ofstream(paths[i]) << "half a picture";
        cleanups[i] = std::make_unique<TRemoveOnSignal>(paths[i]);
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    cleanups[3].reset(); // one file done: its temporary is its new name now
    std::ofstream(paths[3]) << "a finished picture";
    raise(SIGTERM);
    _exit(0); // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Names(), std::vector<std::string>{"part3.png.qrmaker-tmp-1-1"});
}

// A process id that no process has any more: a child that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A SIGKILL between naming the finished file and renaming it leaves the
// name; the first write into the folder removes it, and only it.
TEST_F(FileSafety, TheNextWriteRemovesNamesLeftByKilledWriters) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(getpid());
  const std::vector<std::string> kept = {
      "a.png.qrmaker-tmp-" + running + "-1", // a writer at work
      "b.png.tmp-" + ended + "-1",           // not a name of ours
      "c.qrmaker-tmp-" + ended + "-x",       // not one either
      "old.png",
  };
  for (const std::string& name : kept)
    std::ofstream(PathOf(name)) << "keep";
  std::ofstream(PathOf("d.png.qrmaker-tmp-" + ended + "-7")) << "left by a killed writer";
  fs::create_directory(PathOf("e.png.qrmaker-tmp-" + ended + "-2")); // not a file

  WriteFileAtomically(PathOf("new.png"), Bytes);
  std::vector<std::string> expected = kept;
  expected.push_back("e.png.qrmaker-tmp-" + ended + "-2");
  expected.push_back("new.png");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

TEST_F(FileSafety, TheEarlierHandlersComeBackAfterTheLastScope) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  auto first = std::make_unique<TRemoveOnSignal>(PathOf("x"));
  {
    const TRemoveOnSignal second(PathOf("y"));
    first.reset(); // the second is still alive: its handler stays
    struct sigaction during {};
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(FileSafety, TheEarlierHandlersComeBackAfterTheScope) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  { const TRemoveOnSignal cleanup(PathOf("x")); }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
} // namespace qr
