// Saves that fail half-way: a disk that fills up, a flush or a rename the system refuses, a
// folder that cannot be written, and a process killed while it writes. Whatever happens, a
// file that was there before keeps every byte until its complete successor takes its place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "win32/files/replacement_batch.h"
#include "write_faults/fault_hooks.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;
using faults::Call;
using faults::Fault;
using faults::ScopedFault;
using wtest::Bytes;
using wtest::OwnedIcon;
using wtest::readFile;

// The hidden files that writers leave only when they are killed.
std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(".glyphcrate-", 0) == 0) found.push_back(entry.path());
  }
  return found;
}

class WriteFaultsTest : public wtest::WriterTest {
 protected:
  OwnedIcon icon{wtest::patternIcon(32, 32, 32, 1)};
  const size_t iconFileSize = 22 + 40 + 4096 + 128;
};

// save-all over 1.ico ... 10.ico on a disk that fills up during the third file: the first two
// are new, the other eight still hold their old bytes, and nothing else is left.
TEST_F(WriteFaultsTest, FullDiskInABatchLosesNoExistingFile) {
  const Bytes old(700, 4);
  for (int i = 1; i <= 10; ++i) dir.write(std::to_string(i) + ".ico", old);
  std::vector<WriteResult> results;
  {
    ScopedFault full(Fault{Call::Write, ENOSPC, 2 * iconFileSize + 1000});
    for (int i = 1; i <= 10; ++i) {
      results.push_back(WriteIconFile(icon.get(), 32, dir.file(std::to_string(i) + ".ico")));
    }
  }
  for (int i = 1; i <= 10; ++i) {
    const std::string path = dir.file(std::to_string(i) + ".ico");
    if (i <= 2) {
      EXPECT_TRUE(results[static_cast<size_t>(i - 1)].ok) << i;
      EXPECT_EQ(readFile(path).size(), iconFileSize) << i;
    } else {
      EXPECT_EQ(results[static_cast<size_t>(i - 1)].reason, "No space left on device") << i;
      EXPECT_EQ(readFile(path), old) << i;
    }
  }
  EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

// Every step after the first byte can fail; each leaves the old file and no temporary one,
// and gives the system's reason.
TEST_F(WriteFaultsTest, EachFailingStepLeavesTheOldFileAndSaysWhy) {
  const Bytes old(500, 8);
  struct Case {
    Fault fault;
    const char* reason;
  };
  const Case cases[] = {
      {{Call::Open, EACCES}, "Permission denied"},
      {{Call::Write, ENOSPC, 0}, "No space left on device"},
      {{Call::Write, EIO, 100}, "Input/output error"},
      {{Call::Fsync, EIO}, "Input/output error"},
      {{Call::Fsync, ENOSPC}, "No space left on device"},
      {{Call::Rename, EACCES}, "Permission denied"},
  };
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 32));
  list.Append(wtest::IconItemOf(icon.get(), 8));
  for (const Case& c : cases) {
    const std::string single = dir.write("single.ico", old);
    const std::string multi = dir.write("multi.ico", old);
    WriteResult one;
    WriteResult many;
    {
      ScopedFault fault(c.fault);
      one = WriteIconFile(icon.get(), 32, single);
    }
    {
      ScopedFault fault(c.fault);
      many = WriteMultiIconFile(list, multi);
    }
    EXPECT_FALSE(one.ok);
    EXPECT_EQ(one.reason, c.reason);
    EXPECT_EQ(many.reason, c.reason);
    EXPECT_EQ(readFile(single), old);
    EXPECT_EQ(readFile(multi), old);
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
  }
}

// Only a file that replaces another is flushed: a new name never waits for the disk.
TEST_F(WriteFaultsTest, NewFilesAreNotFlushedReplacedOnesAre) {
  const ScopedFault noFlush(Fault{Call::Fsync, EIO});
  EXPECT_TRUE(WriteIconFile(icon.get(), 32, dir.file("new.ico")));
  EXPECT_FALSE(WriteIconFile(icon.get(), 32, dir.file("new.ico")));
  EXPECT_EQ(readFile(dir.file("new.ico")).size(), iconFileSize);
}

// A batch over existing and new names, its replacements held until Commit. Returns the
// failure reported for each held file, in the order held.
class BatchOfSix {
 public:
  BatchOfSix(wtest::TempDir& dir, HICON icon, const Bytes& old) {
    for (int i = 1; i <= 6; ++i) {
      paths.push_back(dir.file(std::to_string(i) + ".ico"));
      if (i % 2 == 1) dir.write(std::to_string(i) + ".ico", old);  // 1, 3 and 5 are replaced
    }
    // No flush while the files are written: a failing one would fail a write here.
    const ScopedFault noFlush(Fault{Call::Fsync, EIO});
    for (const std::string& path : paths) results.push_back(WriteIconFile(icon, 32, path));
  }
  std::vector<std::string> Commit() {
    std::vector<std::string> failures;
    batch.Commit([&](size_t index, const std::string& failure) {
      EXPECT_EQ(index, failures.size());
      failures.push_back(failure);
    });
    return failures;
  }

  ReplacementBatch batch;
  std::vector<std::string> paths;
  std::vector<WriteResult> results;
};

// Within a batch the replaced files keep their old bytes until Commit, which flushes them
// with one flush of their file system; when that fails, every file it covered fails and
// keeps its old bytes, the new names stay written, and no temporary file is left.
TEST_F(WriteFaultsTest, FlushThatFailsInABatchKeepsTheOldFiles) {
  const Bytes old(600, 3);
  BatchOfSix six(dir, icon.get(), old);
  for (const WriteResult& result : six.results) EXPECT_TRUE(result.ok);
  EXPECT_EQ(six.batch.held(), 3u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(readFile(six.paths[i]).size(), i % 2 == 0 ? old.size() : iconFileSize) << i;
  }
  EXPECT_EQ(TemporaryFiles(dir.path()).size(), 3u);

  std::vector<std::string> failures;
  {
    const ScopedFault noFlush(Fault{Call::Syncfs, EIO});
    failures = six.Commit();
  }
  EXPECT_EQ(failures, std::vector<std::string>(3, "Input/output error"));
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(readFile(six.paths[i]).size(), i % 2 == 0 ? old.size() : iconFileSize) << i;
  }
  EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

// A batch that replaces one file flushes it alone, as a single save does.
TEST_F(WriteFaultsTest, BatchOfOneReplacementFlushesThatFile) {
  const Bytes old(600, 4);
  const std::string target = dir.write("one.ico", old);
  ReplacementBatch batch;
  ASSERT_TRUE(WriteIconFile(icon.get(), 32, target));
  std::vector<std::string> failures;
  {
    const ScopedFault noFlush(Fault{Call::Fsync, ENOSPC});
    batch.Commit([&](size_t, const std::string& failure) { failures.push_back(failure); });
  }
  EXPECT_EQ(failures, std::vector<std::string>{"No space left on device"});
  EXPECT_EQ(readFile(target), old);
  EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

// A rename refused in the middle of a batch fails that file; the renames after it go on.
// A batch dropped without Commit removes what it holds and changes no target.
TEST_F(WriteFaultsTest, RenameThatFailsInABatchFailsThatFileAlone) {
  const Bytes old(600, 5);
  {
    BatchOfSix six(dir, icon.get(), old);
    std::vector<std::string> failures;
    {
      const ScopedFault secondRename(Fault{Call::Rename, EACCES, 0, 1, 1});
      failures = six.Commit();
    }
    EXPECT_EQ(failures, (std::vector<std::string>{"", "Permission denied", ""}));
    EXPECT_EQ(readFile(six.paths[0]).size(), iconFileSize);
    EXPECT_EQ(readFile(six.paths[2]), old);
    EXPECT_EQ(readFile(six.paths[4]).size(), iconFileSize);
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
  }
  const std::string kept = dir.write("kept.ico", old);
  {
    ReplacementBatch dropped;
    EXPECT_TRUE(WriteIconFile(icon.get(), 32, kept));
    EXPECT_EQ(TemporaryFiles(dir.path()).size(), 1u);
  }
  EXPECT_EQ(readFile(kept), old);
  EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

// A batch over two folders whose first temporary file is gone by the time it commits: that
// file alone fails, with the system's reason, and the files after it in the same folder are
// flushed and renamed as ever.
TEST_F(WriteFaultsTest, TemporaryFileGoneBeforeCommitFailsThatFileAlone) {
  const Bytes old(600, 7);
  std::vector<std::string> paths;
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(dir.path() / folder);
    for (int i = 1; i <= 3; ++i) {
      paths.push_back(dir.write(std::string(folder) + "/" + std::to_string(i) + ".ico", old));
    }
  }
  ReplacementBatch batch;
  fs::path gone;
  {
    const ScopedFault noFlush(Fault{Call::Fsync, EIO});
    for (const std::string& path : paths) {
      ASSERT_TRUE(WriteIconFile(icon.get(), 32, path).ok);
      if (gone.empty()) gone = TemporaryFiles(dir.path() / "a").at(0);
    }
  }
  fs::remove(gone);
  std::vector<std::string> failures;
  batch.Commit([&](size_t, const std::string& failure) { failures.push_back(failure); });
  EXPECT_EQ(failures, (std::vector<std::string>{"No such file or directory", "", "", "", "", ""}));
  EXPECT_EQ(readFile(paths[0]), old);
  for (size_t i = 1; i < paths.size(); ++i) EXPECT_EQ(readFile(paths[i]).size(), iconFileSize) << i;
  EXPECT_TRUE(TemporaryFiles(dir.path() / "a").empty());
  EXPECT_TRUE(TemporaryFiles(dir.path() / "b").empty());
}

// A batch killed after writing its files, while it flushes them: every target keeps its old
// bytes, and what is left of the batch is its temporary files.
TEST_F(WriteFaultsTest, BatchKilledBeforeItsRenamesLeavesOnlyTemporaries) {
  const Bytes old(800, 9);
  const std::string first = dir.write("first.ico", old);
  const std::string second = dir.write("second.ico", old);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    ReplacementBatch batch;
    const bool written = WriteIconFile(icon.get(), 32, first) && WriteIconFile(icon.get(), 32, second);
    Fault freeze{Call::Syncfs, 0};
    freeze.freezeNotifyFd = pipeFds[1];
    faults::Arm(freeze);
    batch.Commit([](size_t, const std::string&) {});
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeFds[1]);
  char told = 0;
  ASSERT_EQ(::read(pipeFds[0], &told, 1), 1);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile(first), old);
  EXPECT_EQ(readFile(second), old);
  const std::vector<fs::path> left = TemporaryFiles(dir.path());
  EXPECT_EQ(left.size(), 2u);
  for (const fs::path& path : left) EXPECT_EQ(fs::file_size(path), iconFileSize);
  for (const fs::path& path : left) fs::remove(path);
}

// A writer killed at any point before its file is complete leaves the old file; one that
// finishes leaves the complete new file. Never a part of one.
TEST_F(WriteFaultsTest, KilledWriterLeavesTheOldFileOrTheCompleteNewOne) {
  ImageItemList list;
  for (const uint16_t depth : {uint16_t{32}, uint16_t{8}, uint16_t{4}})
    list.Append(wtest::IconItemOf(icon.get(), depth));
  const std::string reference = dir.file("reference.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, reference));
  const Bytes complete = readFile(reference);
  const Bytes old(20000, 6);

  struct Case {
    const char* what;
    std::optional<Fault> freeze;  // where the child stops until it is killed
  };
  const Case cases[] = {
      {"after the directory and the first image", Fault{Call::Write, 0, 6 + 3 * 16 + 4264}},
      {"before any byte", Fault{Call::Write, 0, 0}},
      {"with every byte written, before the flush", Fault{Call::Fsync, 0}},
      {"never: it finishes", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string target = dir.write("target.ico", old);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      if (c.freeze) {
        Fault fault = *c.freeze;
        fault.freezeNotifyFd = pipeFds[1];
        faults::Arm(fault);
      }
      ::_exit(WriteMultiIconFile(list, target) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char told = 0;
    const ssize_t frozen = ::read(pipeFds[0], &told, 1);
    ::close(pipeFds[0]);
    if (c.freeze) {
      ASSERT_EQ(frozen, 1) << c.what;
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.freeze) {
      EXPECT_TRUE(WIFSIGNALED(status)) << c.what;
      EXPECT_EQ(readFile(target), old) << c.what;
      // The killed writer's temporary file is what remains of it, beside the target.
      const std::vector<fs::path> left = TemporaryFiles(dir.path());
      EXPECT_EQ(left.size(), 1u) << c.what;
      for (const fs::path& path : left) fs::remove(path);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(readFile(target), complete);
      EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    }
  }
}

}  // namespace
}  // namespace glyph
