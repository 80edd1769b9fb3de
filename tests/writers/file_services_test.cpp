// CreateFileA, WriteFile and CloseHandle, and the read-only file the readers use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "win32/files/file_handles.h"
#include "win32/files/read_only_file.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::readFile;

// Checks the handle calls and ReadOnlyFile against real files in the fixture's folder, dir. A test
// opens a path, acts through the handle or reader, then looks at the returned counts and the bytes
// on disk. The two sides report a refused open differently: CreateFileA returns
// INVALID_HANDLE_VALUE, while the ReadOnlyFile constructor throws FileOpenError. Handles are plain
// values with no owner, so tests close the ones they get.
class FileServicesTest : public wtest::WriterTest {};

// The default share of 0 lets no one else open the file until the caller closes the handle.
HANDLE32 createForWriting(const std::string& path, uint32_t share = 0) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, 0);
}

TEST_F(FileServicesTest, CreateAlwaysReplacesAnExistingFileWhole) {
  const std::string path = dir.write("f.bin", Bytes(5000, 9));
  const HANDLE32 file = createForWriting(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const Bytes data = {1, 2, 3};
  uint32_t written = 0;
  EXPECT_TRUE(WriteFile(file, data, &written));
  EXPECT_EQ(written, 3u);
  // The count pointer may be null. This second write continues at the handle's position, which
  // gives the six bytes checked below.
  EXPECT_TRUE(WriteFile(file, data, nullptr));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(readFile(path), (Bytes{1, 2, 3, 1, 2, 3}));
  EXPECT_FALSE(CloseHandle(file)) << "closed once only";
  EXPECT_FALSE(WriteFile(file, data, &written));
  // written still held 3 from the first write, so a failed call has to reset it to 0.
  EXPECT_EQ(written, 0u);
}

// Shared with no one: while it is written, no other handle and no reader can open it, and
// a second writer that is refused does not empty it.
TEST_F(FileServicesTest, NoSharingWhileWritten) {
  const std::string path = dir.file("locked.bin");
  const HANDLE32 file = createForWriting(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const Bytes data = {7, 7};
  ASSERT_TRUE(WriteFile(file, data, nullptr));
  // Both attempts ask for CREATE_ALWAYS, so the refusal has to come before the file is emptied.
  // The second shows that offering to share reading does not help while the first handle shares
  // nothing.
  EXPECT_EQ(createForWriting(path), INVALID_HANDLE_VALUE);
  EXPECT_EQ(createForWriting(path, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
  EXPECT_THROW(ReadOnlyFile reader(path), FileOpenError);
  EXPECT_EQ(readFile(path), data) << "the refused writer did not truncate it";
  EXPECT_TRUE(CloseHandle(file));
  ReadOnlyFile reader(path);
  EXPECT_EQ(reader.Size(), 2u);
}

TEST_F(FileServicesTest, RefusesWhatIsNoRegularFileOrCannotBeMade) {
  // Opening a FIFO for writing normally blocks until a reader appears, so the refusal must come
  // without waiting or the test would hang.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const std::string& path :
       {dir.path().string(), dir.file("no/such/folder.bin"), dir.file("fifo"), std::string()}) {
    EXPECT_EQ(createForWriting(path), INVALID_HANDLE_VALUE) << path;
  }
  EXPECT_EQ(CreateFileA(nullptr, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0), INVALID_HANDLE_VALUE);
  // An access of 0 asks for neither reading nor writing. It is refused before anything is created,
  // as the next check shows.
  EXPECT_EQ(CreateFileA(dir.file("x").c_str(), 0, 0, nullptr, CREATE_ALWAYS, 0, 0), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

TEST_F(FileServicesTest, OtherDispositions) {
  const std::string path = dir.file("d.bin");
  // The order matters from here: the file does not exist yet, so OPEN_EXISTING fails, the first
  // CREATE_NEW makes it, and the second fails because it is there.
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0), INVALID_HANDLE_VALUE);
  HANDLE32 made = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(made));
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0), INVALID_HANDLE_VALUE);
  const HANDLE32 reading = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                       0);
  ASSERT_NE(reading, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFile(reading, Bytes{1}, nullptr)) << "opened for reading only";
  EXPECT_TRUE(CloseHandle(reading));
}

TEST_F(FileServicesTest, ReadOnlyFileReadsSeeksAndReportsShortReads) {
  const std::string path = dir.write("r.bin", Bytes{10, 11, 12, 13, 14});
  ReadOnlyFile file(path);
  EXPECT_EQ(file.Size(), 5u);
  Bytes buffer(3);
  EXPECT_EQ(file.Read(buffer), 3u);
  EXPECT_EQ(buffer, (Bytes{10, 11, 12}));
  // Five bytes less the three already read leaves two. The buffer keeps its size of 3, so only the
  // returned count tells how much is valid.
  EXPECT_EQ(file.Read(buffer), 2u) << "the end of the file";
  ASSERT_TRUE(file.Seek(1));
  EXPECT_EQ(file.Read(buffer), 3u);
  EXPECT_EQ(buffer, (Bytes{11, 12, 13}));
  // Seeking past the end succeeds and the read there gives 0 bytes; UINT64_MAX fails because it
  // does not fit a signed 64-bit file offset.
  ASSERT_TRUE(file.Seek(100));
  EXPECT_EQ(file.Read(buffer), 0u);
  EXPECT_FALSE(file.Seek(UINT64_MAX));
  file.Close();
  EXPECT_EQ(file.Read(buffer), 0u);
  EXPECT_FALSE(file.Seek(0));
}

TEST_F(FileServicesTest, ReadOnlyFileRaisesTheErrorWithThePath) {
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("missing"), dir.path().string(), dir.file("fifo")}) {
    try {
      ReadOnlyFile file(path);
      // Records the failure without leaving the loop, so the remaining paths are still tried.
      ADD_FAILURE() << path << " opened";
    } catch (const FileOpenError& error) {
      EXPECT_EQ(error.path(), path);
    }
  }
}

}  // namespace
}  // namespace glyph
