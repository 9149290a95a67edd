// What a write does to what it finds at its path: pipes and devices are
// written into and never replaced, read-only files are refused unless
// forced, and a replaced file keeps its owner and permissions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "file_contents.h"
#include "file_replacement.h"
#include "temp_dir.h"

namespace qr {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> Bytes = {'n', 'e', 'w'};
const TTemporaryKind Kinds[] = {TTemporaryKind::Unnamed, TTemporaryKind::Named};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileReplacement, ALinkToAPipeIsWrittenIntoAndStaysAPipe) {
  qrtest::TTempDir dir;
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("pipe", dir / "n.png");
  // A reader is there first (open without waiting for a writer), so the
  // write's open does not wait; the pipe holds far more than three bytes.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteFileAtomically((dir / "n.png").string(), Bytes);
  char got[16] = {};
  const ssize_t n = read(reader, got, sizeof got);
  close(reader);
  EXPECT_EQ(std::string(got, std::size_t(std::max<ssize_t>(n, 0))), "new");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_TRUE(fs::is_symlink(dir / "n.png"));
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"n.png", "pipe"}));
}

// Device nodes are made in the test's own folder (only root may), so that a
// write that replaced them would harm nothing else.
bool MakeNode(const fs::path& path, mode_t kind, unsigned major, unsigned minor) {
  return mknod(path.c_str(), kind | 0666, makedev(major, minor)) == 0;
}

TEST(FileReplacement, ALinkToACharacterDeviceIsWrittenIntoAndStaysADevice) {
  qrtest::TTempDir dir;
  if (!MakeNode(dir / "null", S_IFCHR, 1, 3)) // the same device as /dev/null
    GTEST_SKIP() << "making a device node needs root: " << std::strerror(errno);
  fs::create_symlink("null", dir / "n.png");
  for (TTemporaryKind kind : Kinds) {
    WriteFileAtomically((dir / "n.png").string(), Bytes, kind);
    EXPECT_TRUE(S_ISCHR(ModeOf((dir / "null").string())));
    EXPECT_TRUE(fs::is_symlink(dir / "n.png"));
  }
  // Streamed content that seeks back is made whole before it goes in.
  WriteStreamedFile((dir / "n.png").string(), [](std::ostream& out) {
    out << "head";
    out.seekp(0);
    out << "H";
  });
  EXPECT_TRUE(S_ISCHR(ModeOf((dir / "null").string())));
}

TEST(FileReplacement, BlockDevicesAndSocketsAreRefusedAndKept) {
  qrtest::TTempDir dir;
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  struct TCase {
    std::string Name;
    bool (*IsKind)(mode_t);
    std::string Reason;
  };
  std::vector<TCase> cases = {{"socket", [](mode_t m) { return S_ISSOCK(m); }, "a socket"}};
  // A loop device number no loop device uses: nothing is opened anyway.
  if (MakeNode(dir / "disk", S_IFBLK, 7, 250))
    cases.push_back({"disk", [](mode_t m) { return S_ISBLK(m); }, "a block device"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path link = dir / (c.Name + ".png");
    fs::create_symlink(c.Name, link);
    try {
      WriteFileAtomically(link.string(), Bytes);
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + link.string() + ": it is " + c.Reason +
                                           ", which is never written over");
    }
    EXPECT_TRUE(c.IsKind(ModeOf((dir / c.Name).string())));
  }
  close(socketFd);
}

TEST(FileReplacement, AReadOnlyFileIsRefusedUnlessForcedAndStaysReadOnly) {
  qrtest::TTempDir dir;
  const std::string path = (dir / "n.png").string();
  for (TTemporaryKind kind : Kinds) {
    std::ofstream(path) << "old";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    try {
      WriteFileAtomically(path, Bytes, kind);
      ADD_FAILURE() << "a read-only file was replaced";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), EACCES); // the window words it as a denied permission
      EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": the file is read-only");
    }
    EXPECT_EQ(qrtest::FileContents(path), "old");
    {
      const TReplaceReadOnly forced;
      WriteFileAtomically(path, Bytes, kind);
    }
    EXPECT_EQ(qrtest::FileContents(path), "new");
    EXPECT_EQ(ModeOf(path) & 07777, 0444u);
    // The guard has ended: refused again.
    EXPECT_THROW(WriteFileAtomically(path, Bytes, kind), EReadOnlyFile);
    fs::remove(path);
  }
}

TEST(FileReplacement, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs root";
  qrtest::TTempDir dir;
  const std::string path = (dir / "n.png").string();
  const uid_t nobody = 65534;
  const gid_t nogroup = 65534;
  for (TTemporaryKind kind : Kinds) {
    std::ofstream(path) << "old";
    ASSERT_EQ(chown(path.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    WriteFileAtomically(path, Bytes, kind);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody);
    EXPECT_EQ(info.st_gid, nogroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(qrtest::FileContents(path), "new");
    fs::remove(path);
  }
}

} // namespace
} // namespace qr
