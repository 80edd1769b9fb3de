// Saving over what is already there: the writers put a new file in place only once it is
// complete, keep a replaced file's permission bits, replace a symbolic link rather than
// what it points to, and say why when they cannot write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "base/worker_pool.h"
#include "win32/files/replacement_batch.h"
#include "win32/files/replacement_file.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;
using wtest::Bytes;
using wtest::OwnedBitmap;
using wtest::OwnedIcon;
using wtest::readFile;

class SafeReplaceTest : public wtest::WriterTest {
 protected:
  void TearDown() override {
    // A temporary file never outlives its writer.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().rfind(".glyphcrate-", 0), std::string::npos)
          << "left behind: " << entry.path();
    }
    wtest::WriterTest::TearDown();
  }

  mode_t ModeOf(const std::string& path) const {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
  }
};

TEST_F(SafeReplaceTest, ReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  const std::string old = dir.write("old.ico", Bytes(50000, 3));
  ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
  ASSERT_TRUE(WriteIconFile(icon.get(), 8, old));
  EXPECT_EQ(ModeOf(old) & 07777, 0640u);
  EXPECT_EQ(readFile(old).size(), 22u + 40 + 1024 + 256 + 64) << "replaced whole";

  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteIconFile(icon.get(), 8, dir.file("new.ico")));
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.file("new.ico")) & 07777, 0644u);
}

// A link in the folder is replaced itself: what it points to, inside or outside the folder,
// existing or not, is never written.
TEST_F(SafeReplaceTest, SymbolicLinkIsReplacedNeverFollowed) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 8, 1));
  fs::create_directories(dir.path() / "out");
  const std::string victim = dir.write("victim.txt", Bytes{'k', 'e', 'e', 'p'});
  fs::create_symlink("../victim.txt", dir.path() / "out" / "1.ico");
  fs::create_symlink("../dangling.txt", dir.path() / "out" / "2.bmp");
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 8));
  fs::create_symlink("../victim.txt", dir.path() / "out" / "3.ico");

  ASSERT_TRUE(WriteIconFile(icon.get(), 8, dir.file("out/1.ico")));
  ASSERT_TRUE(WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), 8), dir.file("out/2.bmp")));
  ASSERT_TRUE(WriteMultiIconFile(list, dir.file("out/3.ico")));
  for (const char* name : {"out/1.ico", "out/2.bmp", "out/3.ico"}) {
    EXPECT_TRUE(S_ISREG(ModeOf(dir.file(name)))) << name;
  }
  EXPECT_EQ(readFile(victim), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(fs::exists(dir.file("dangling.txt")));
}

// Each refusal names its reason, and whatever stood there before stays as it was.
TEST_F(SafeReplaceTest, RefusedTargetsGiveTheReasonAndAreLeftAlone) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  fs::create_directories(dir.path() / "folder.ico");
  ASSERT_EQ(::mkfifo(dir.file("fifo.ico").c_str(), 0600), 0);
  const std::string file = dir.write("file", Bytes{1});
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {dir.file("folder.ico"), "Is a directory"},
      {dir.file("missing/x.ico"), "No such file or directory"},
      {dir.file(std::string(300, 'n') + ".ico"), "File name too long"},
      {file + "/x.ico", "Not a directory"},
      {"", "No such file or directory"},
  };
  for (const Case& c : cases) {
    const WriteResult result = WriteIconFile(icon.get(), 8, c.path);
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_EQ(result.reason, c.reason) << c.path;
  }
  // A fifo is never replaced: the writers write it in place (below), and the replacement
  // file itself refuses it.
  ReplacementFile replacement(dir.file("fifo.ico"));
  EXPECT_FALSE(replacement.ok());
  EXPECT_EQ(replacement.failure(), "not a regular file");
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.ico"));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.ico"));
  EXPECT_EQ(readFile(file), Bytes{1});
}

// A fifo, and a link to one, are opened and written in place: the reader gets the same bytes
// as a regular file holds, the fifo and the link stay, and nothing is made beside them.
TEST_F(SafeReplaceTest, AFifoOrALinkToOneIsWrittenInPlace) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  const std::string regular = dir.file("regular.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 8, regular).ok);
  const Bytes expected = readFile(regular);
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo", dir.path() / "link");
  for (const std::string& target : {fifo, dir.file("link")}) {
    Bytes received;
    std::thread reader([&] { received = readFile(fifo); });
    const WriteResult result = WriteIconFile(icon.get(), 8, target);
    reader.join();
    EXPECT_TRUE(result.ok) << target << ": " << result.reason;
    EXPECT_EQ(received, expected) << target;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// A file that cannot grow to its full length (a full disk, a size limit) fails with the
// system's reason; the file it was to replace keeps every byte.
TEST_F(SafeReplaceTest, IncompleteWriteLeavesTheOldFileWhole) {
  OwnedIcon big(wtest::patternIcon(64, 64, 32, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(64, 64, 24, 1));
  ImageItemList list;
  list.Append(wtest::IconItemOf(big.get(), 32));
  list.Append(wtest::IconItemOf(big.get(), 32));
  const Bytes old(3000, 5);
  const std::string ico = dir.write("1.ico", old);
  const std::string bmp = dir.write("2.bmp", old);
  const std::string multi = dir.write("3.ico", old);

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved;
  lowered.rlim_cur = 10000;  // less than each new file, more than each old one
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  const WriteResult results[] = {WriteIconFile(big.get(), 32, ico),
                                 WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), 24), bmp),
                                 WriteMultiIconFile(list, multi)};
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  for (const WriteResult& result : results) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "File too large");
  }
  for (const std::string& path : {ico, bmp, multi}) EXPECT_EQ(readFile(path), old) << path;
}

TEST_F(SafeReplaceTest, ReplacementDroppedUnfinishedLeavesTheTargetAndNoTrace) {
  const std::string target = dir.write("t.bin", Bytes{9, 9});
  {
    ReplacementFile file(target);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file.replacing());
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), dir.path());
    file.Write(Bytes(100, 1));
    EXPECT_TRUE(fs::exists(file.temporaryPath()));
    EXPECT_EQ(readFile(target), (Bytes{9, 9})) << "not before Commit";
  }
  EXPECT_EQ(readFile(target), (Bytes{9, 9}));

  ReplacementFile fresh(dir.file("fresh.bin"));
  EXPECT_FALSE(fresh.replacing());
  fresh.Write(Bytes{1, 2});
  fresh.Write(Bytes{3});
  ASSERT_TRUE(fresh.Commit());
  EXPECT_EQ(readFile(dir.file("fresh.bin")), (Bytes{1, 2, 3}));
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                           fs::directory_iterator()));
}

// A batch that replaces more files than it holds open at a time, on one thread and on
// several: every target gets its new bytes, reported in order, a link is replaced itself,
// a second name of an old file still reads the old bytes, and no descriptor is left open.
TEST_F(SafeReplaceTest, LargeBatchReplacesEveryTargetAndReleasesTheOldFiles) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  const Bytes old(700, 7);
  const size_t threads = workerThreadCount();
  constexpr size_t kFiles = 600;
  for (const size_t count : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(count);
    setWorkerThreadCount(count);
    const std::string folder = "threads-" + std::to_string(count) + "/";
    fs::create_directories(dir.file(folder));
    std::vector<std::string> targets;
    for (size_t i = 0; i < kFiles; ++i)
      targets.push_back(dir.write(folder + std::to_string(i) + ".ico", old));
    fs::create_hard_link(targets[5], dir.file(folder + "second-name"));
    const std::string victim = dir.write(folder + "victim.txt", Bytes{'k'});
    fs::remove(targets[9]);
    fs::create_symlink("victim.txt", targets[9]);
    const size_t descriptors = OpenDescriptors();

    std::vector<size_t> order;
    {
      ReplacementBatch batch;
      for (const std::string& target : targets) ASSERT_TRUE(WriteIconFile(icon.get(), 8, target));
      batch.Commit([&](size_t index, const std::string& failure) {
        EXPECT_EQ(failure, "") << index;
        order.push_back(index);
      });
    }

    ASSERT_EQ(order.size(), kFiles);
    for (size_t i = 0; i < kFiles; ++i) EXPECT_EQ(order[i], i);
    const Bytes written = readFile(targets[0]);
    EXPECT_NE(written, old);
    for (const std::string& target : targets) EXPECT_EQ(readFile(target), written) << target;
    EXPECT_TRUE(S_ISREG(ModeOf(targets[9])));
    EXPECT_EQ(readFile(victim), Bytes{'k'});
    EXPECT_EQ(readFile(dir.file(folder + "second-name")), old);
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
  setWorkerThreadCount(threads);
}

}  // namespace
}  // namespace glyph
