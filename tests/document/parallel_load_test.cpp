// Loading on several threads gives exactly what loading on one gives: the same lists in the
// same order, the same handles (numbered in the same order) with the same pixels, the same
// live count and the same per-file reports, on real modules and on modules with broken
// pictures among sound ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "document/doc_fixtures.h"
#include "document/glyphcrate_doc.h"
#include "document/load_notes.h"
#include "document/scripted_ui.h"
#include "document/start_up_read_ahead.h"
#include "win32/images/kept_pixels.h"
#include "sources/module_fixtures.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/png_encoder.h"
#include "support/resource_bombs.h"
#include "support/temp_dir.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph::test {
namespace {

// How a snapshot shows the pictures: with their pixels; without them; or loaded as a list
// loads them, keeping none (and checked to hold none).
enum class Pixels { Shown, Unshown, Dropped };

void describeDib(const Dib& dib, std::ostream& out, Pixels pixels = Pixels::Shown) {
  if (pixels == Pixels::Dropped) {
    EXPECT_TRUE(dib.bits.empty()) << dib.width << "x" << dib.height << "@" << dib.bitCount;
  }
  out << dib.width << 'x' << dib.height << '@' << dib.bitCount << " alpha " << dib.hasAlpha << " masks "
      << dib.masks.red << ',' << dib.masks.green << ',' << dib.masks.blue << ',' << dib.masks.alpha
      << " palette";
  for (const RgbQuad& c : dib.palette) out << ' ' << int{c.red} << '.' << int{c.green} << '.' << int{c.blue};
  if (pixels == Pixels::Shown) {
    out << " bits";
    for (uint8_t b : dib.bits) out << ' ' << int{b};
  }
  out << '\n';
}

// Everything a load leaves behind, with handles counted from the first the load could make.
struct Snapshot {
  std::string text;
  size_t liveAdded = 0;
  int32_t skipped = 0;  // pictures the budget left out
};

Snapshot loadOnThreads(size_t threads, const std::string& folder, const std::vector<std::string>& names,
                       uint64_t pixelBudget, Pixels pixels = Pixels::Shown) {
  setWorkerThreadCount(threads);
  SetDecodedPicturesKeepPixels(pixels != Pixels::Dropped);
  struct KeepAfter {
    ~KeepAfter() { SetDecodedPicturesKeepPixels(true); }
  } keepAfter;
  const size_t liveBefore = LiveObjectCount();
  // The number the next handle would get: one past a probe's.
  const HBITMAP probe = CreateBitmapHandle(Dib{});
  DeleteObject(probe);

  ScriptedUi ui;
  Snapshot snapshot;
  std::ostringstream out;
  {
    CGlyphcrateDoc doc(ui);
    doc.pixelBudgetBytes = pixelBudget;
    doc.fileBatch.folder = folder;
    doc.fileBatch.names = names;
    doc.LoadFileBatch();
    snapshot.liveAdded = LiveObjectCount() - liveBefore;
    const LoadBudget& budget = doc.LastLoad();
    snapshot.skipped = budget.skippedPictures();
    out << "budget " << budget.used() << ' ' << budget.peak() << ' ' << budget.skippedPictures() << ' '
        << LeftOutSummary(LeftOutOf(budget)) << '\n';
    for (const ImageItemList* list : {&doc.icons, &doc.standardIcons, &doc.bitmaps}) {
      out << "list\n";
      for (const ImageItem& item : *list) {
        out << static_cast<int>(item.kind) << ' ' << item.width << 'x' << item.height << ' ' << item.planes
            << ' ' << item.bitCount << " group " << item.groupIndex << ' ' << item.SourcePath() << " handle +"
            << (item.handle - probe);
        const ImageOrigin& o = item.origin;
        out << " origin " << o.resourceType << ' ' << o.name.number << o.name.Text() << ' ' << o.language
            << ' ' << o.group.number << o.group.Text() << ' ' << o.indexInGroup << ' ' << o.storedAsPng
            << '\n';
        if (const IconImage* icon = FindIcon(item.handle)) {
          describeDib(icon->mask, out, pixels);
          if (icon->color) describeDib(*icon->color, out, pixels);
        } else if (const Dib* bitmap = FindBitmap(item.handle)) {
          describeDib(*bitmap, out, pixels);
        }
      }
    }
  }
  // Telling the window what is loaded so far (a start-up file's first icons) changes nothing.
  for (const std::string& event : ui.events) {
    if (event != "so far") out << event << '\n';
  }
  for (const std::string& reason : ui.loadReasons) out << "reason " << reason << '\n';
  for (const ShownMessage& message : ui.messages) {
    out << "message " << message.text << ": " << message.detail << '\n';
  }
  snapshot.text = out.str();
  EXPECT_EQ(LiveObjectCount(), liveBefore);
  return snapshot;
}

class ParallelLoad : public ::testing::Test {
 protected:
  void TearDown() override { setWorkerThreadCount(defaultWorkerThreadCount()); }

  // The load on one thread, after checking that the others give the same.
  Snapshot expectSameOnEveryThreadCount(const std::string& folder, const std::vector<std::string>& names,
                                        uint64_t pixelBudget = DefaultPixelBudgetBytes()) {
    const size_t modulesBefore = LiveModuleCount();
    const Snapshot one = loadOnThreads(1, folder, names, pixelBudget);
    EXPECT_GT(one.liveAdded, 0u);
    // Loaded as a list loads them, without their pixels: the same pictures, handles,
    // budget and reports.
    for (size_t threads : {size_t{1}, size_t{4}}) {
      EXPECT_TRUE(loadOnThreads(threads, folder, names, pixelBudget, Pixels::Dropped).text ==
                  loadOnThreads(threads, folder, names, pixelBudget, Pixels::Unshown).text)
          << threads << " threads, pixels dropped";
    }
    for (size_t threads : {size_t{2}, size_t{4}, size_t{8}}) {
      const Snapshot many = loadOnThreads(threads, folder, names, pixelBudget);
      EXPECT_EQ(LiveModuleCount(), modulesBefore) << threads << " threads";
      EXPECT_EQ(many.liveAdded, one.liveAdded) << threads << " threads";
      EXPECT_TRUE(many.text == one.text) << threads << " threads: the load differs";
    }
    return one;
  }

  TempDir dir;
};

TEST_F(ParallelLoad, SampleModule) {
  expectSameOnEveryThreadCount(std::string(GLYPHCRATE_DATA_DIR) + "/", {"SHELL32.dll"});
}

// The files of a folder, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ParallelLoad, InstallerStubsInOneBatch) {
  const std::filesystem::path stubs = "/usr/share/nsis/Stubs";
  ASSERT_TRUE(std::filesystem::is_directory(stubs)) << "nsis-common is missing: run tools/setup.sh";
  expectSameOnEveryThreadCount(stubs.string() + "/", filesIn(stubs));
}

// Modules and icon files from two folders in one batch (full paths, empty folder), loaded
// whole and then with a budget that runs out part way, so that some modules read ahead find
// no room: the same pictures are skipped and the same ones kept on every thread count.
TEST_F(ParallelLoad, InstallerStubsAndIconFilesInOneBatch) {
  const std::filesystem::path stubs = "/usr/share/nsis/Stubs";
  const std::filesystem::path iconFiles = "/usr/share/nsis/Contrib/Graphics/Icons";
  ASSERT_TRUE(std::filesystem::is_directory(stubs)) << "nsis-common is missing: run tools/setup.sh";
  ASSERT_TRUE(std::filesystem::is_directory(iconFiles)) << "nsis-common is missing: run tools/setup.sh";
  std::vector<std::string> paths;
  const std::vector<std::string> stubNames = filesIn(stubs);
  const std::vector<std::string> iconNames = filesIn(iconFiles);
  // Interleaved, so that every window holds modules and icon files.
  for (size_t i = 0; i < std::max(stubNames.size(), iconNames.size()); ++i) {
    if (i < stubNames.size()) paths.push_back((stubs / stubNames[i]).string());
    if (i < iconNames.size()) paths.push_back((iconFiles / iconNames[i]).string());
  }
  EXPECT_EQ(expectSameOnEveryThreadCount("", paths).skipped, 0);
  EXPECT_GT(expectSameOnEveryThreadCount("", paths, 40000).skipped, 0);
}

// An icon file large enough to be decoded ahead, whose entries share, overlap, break and
// run past the end: entries naming the data of another share or fail as on one thread.
Bytes hostileIconFile() {
  const Bytes big = pngImage(256);
  Bytes truncated = pngImage(64);
  truncated.resize(truncated.size() / 2);
  const Bytes dib = dibIconImage(32, 8);
  const Bytes medium = pngImage(128);
  const uint32_t first = 6 + 16 * 8;  // where the first image lies: after the eight entries
  const auto bytes = [](const Bytes& image) { return static_cast<int64_t>(image.size()); };
  return buildIcoFile({
      {big, 0, 0, 0, 1, 32},
      {{}, 0, 0, 0, 1, 32, bytes(big), first},  // the first image again: shared
      {truncated, 64, 64, 0, 1, 32},            // fails
      {dib, 32, 32, 0, 1, 8},
      {{}, 128, 128, 0, 1, 32, bytes(big) / 2, first},  // half of the first: broken
      {{}, 48, 48, 0, 1, 32, 4096, 1 << 30},            // past the end of the file
      {{}, 16, 16, 0, 1, 32, 0, first},                 // no bytes
      {medium, 128, 128, 0, 1, 32},
  });
}

// Broken pictures fail alone among sound ones, an entry naming a missing image has none, an
// image that many entries share runs into the module's budget, and icon and bitmap files
// (some broken, some large enough to be decoded ahead) sit in the same batch as the modules.
TEST_F(ParallelLoad, BrokenPicturesAndFilesFailAloneInABatch) {
  Bytes truncatedPng = pngImage(64);
  truncatedPng.resize(truncatedPng.size() / 2);
  const Bytes garbage(300, 0x5A);
  const Bytes png = pngImage(48);
  const Bytes dib = dibIconImage(32, 8);

  ModuleBuilder module(ModuleArch::x64);
  module.iconImage(100, png).iconImage(101, truncatedPng).iconImage(102, dib).iconImage(103, garbage);
  std::vector<GroupIconEntry> shared;
  for (int i = 0; i < 40; ++i)
    shared.push_back(groupEntry(48, 48, 32, static_cast<uint32_t>(png.size()), 100));
  for (int g = 1; g <= 12; ++g) {
    module.iconGroup(ResourceName::Number(static_cast<uint16_t>(g)),
                     {groupEntry(48, 48, 32, static_cast<uint32_t>(png.size()), 100),
                      groupEntry(64, 64, 32, static_cast<uint32_t>(truncatedPng.size()), 101),
                      groupEntry(32, 32, 8, static_cast<uint32_t>(dib.size()), 102),
                      groupEntry(16, 16, 8, 300, 103), groupEntry(16, 16, 8, 300, 999)});
  }
  module.iconGroup(ResourceName::Text("SHARED"), shared);
  module.packedBitmap(ResourceName::Number(1), packedBitmap({40, 20, 10, 24, 0}));
  module.packedBitmap(ResourceName::Number(2), Bytes(60, 0x11));
  module.packedBitmap(ResourceName::Number(3), packedBitmap({40, 7, -5, 8, 0}));
  module.build(dir, "broken.dll");

  const auto write = [this](const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream(dir.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("a.ico", IcoFileBytes({16, 32, 48}));
  write("b.bmp", BmpFileBytes(30, 20));
  write("c.ico", Bytes(50, 0));
  write("d.bmp", Bytes(50, 0));
  write("e.ico", hostileIconFile());
  write("f.bmp", BmpFileBytes(300, 280));
  const std::vector<std::string> names = {"broken.dll",  "a.ico", "e.ico",     "c.ico",      "b.bmp",
                                          "f.bmp",       "d.bmp", "e.ico",     "broken.dll", "a.ico",
                                          "missing.dll", "f.bmp", "broken.dll"};
  expectSameOnEveryThreadCount(dir.path().string() + "/", names);
  // A budget that holds about one module's pictures: the modules read ahead after it find no
  // room, and the load in order skips what it skips on one thread.
  EXPECT_GT(expectSameOnEveryThreadCount(dir.path().string() + "/", names, 40000).skipped, 0);
}

// Files that hold something other than their name says, and modules whose groups share one
// directory, as one batch: planned once, the same on every thread count.
TEST_F(ParallelLoad, FilesNamedIcoThatHoldOtherThingsAndSharedDirectoriesInOneBatch) {
  const auto write = [this](const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream(dir.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const std::vector<Bytes> images = {dibIconImage(16, 8), dibIconImage(32, 8), pngImage(48), pngImage(256)};
  write("shared.dll", moduleOfGroupsOnOneDirectory(images, 20));
  write("png.ico", pngImage(300));
  write("bmp.ico", BmpFileBytes(30, 20));
  write("cursor.ico", {0, 0, 2, 0, 1, 0});
  write("a.ico", IcoFileBytes({16, 32, 48}));
  const std::vector<std::string> names = {"png.ico", "shared.dll", "bmp.ico",    "cursor.ico",
                                          "a.ico",   "png.ico",    "shared.dll", "bmp.ico"};
  const Snapshot one = expectSameOnEveryThreadCount(dir.path().string() + "/", names);
  EXPECT_EQ(one.skipped, 0);
  EXPECT_GT(expectSameOnEveryThreadCount(dir.path().string() + "/", names, 400000).skipped, 0);
}

// The outside corpus as one batch: real icon files and every bitmap of the suite, sound and
// broken, each read and decoded ahead beside the others.
TEST_F(ParallelLoad, CorpusIconAndBitmapFilesInOneBatch) {
  GLYPHCRATE_NEEDS_CORPUS();
  std::vector<std::string> paths;
  for (const char* folder : {"ico", "bmpsuite/g", "bmpsuite/b"}) {
    for (const std::string& name : filesIn(sharedCorpus() / folder)) {
      if (name.ends_with(".ico") || name.ends_with(".bmp"))
        paths.push_back((sharedCorpus() / folder / name).string());
    }
  }
  ASSERT_GT(paths.size(), 30u);
  expectSameOnEveryThreadCount("", paths);
  EXPECT_GT(expectSameOnEveryThreadCount("", paths, 300000).skipped, 0);
}

// Many small icon files go in many windows, each read ahead while the one before loads: a
// budget that runs out part way (after which the next window waits for the room the load
// leaves), a missing module and a folder among them leave the load as it is on one thread.
TEST_F(ParallelLoad, ManyWindowsOfSmallFilesReadAheadWhileTheOneBeforeLoads) {
  const Bytes small = buildIcoFile({{dibIconImage(16, 8), 16, 16, 0, 1, 8},
                                    {dibIconImage(32, 32), 32, 32, 0, 1, 32}});
  const Bytes large = buildIcoFile({{pngImage(128), 128, 128, 0, 1, 32},
                                    {dibIconImage(32, 8), 32, 32, 0, 1, 8}});
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    name += ".ico";
    const Bytes& bytes = i % 7 == 3 ? large : small;
    std::ofstream(dir.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    names.push_back(name);
    if (i == 90) names.push_back("missing.dll");
    if (i == 150) {
      std::filesystem::create_directory(dir.file("folder.dll"));
      names.push_back("folder.dll");
    }
  }
  const std::string folder = dir.file("");
  EXPECT_EQ(expectSameOnEveryThreadCount(folder, names).skipped, 0);
  EXPECT_GT(expectSameOnEveryThreadCount(folder, names, 3000000).skipped, 0);
}

// A file read ahead while the window starts gives its load exactly what reading it in turn
// gives (lists, handles, pixels, reports), within the budget's room as ever; a read ahead of
// another file or for another room is not taken, and none is kept after the load.
TEST_F(ParallelLoad, FileReadAheadAtStartUpGivesWhatTheLoadReads) {
  const Bytes hostile = hostileIconFile();
  std::ofstream(dir.file("hostile.ico"), std::ios::binary)
      .write(reinterpret_cast<const char*>(hostile.data()), static_cast<std::streamsize>(hostile.size()));
  const std::string sample = std::string(GLYPHCRATE_DATA_DIR) + "/SHELL32.dll";
  const std::string stub = "/usr/share/nsis/Stubs/zlib-x86-unicode";
  ASSERT_TRUE(std::filesystem::is_regular_file(stub)) << "nsis-common is missing: run tools/setup.sh";
  const size_t modulesBefore = LiveModuleCount();
  const uint64_t room = DefaultPixelBudgetBytes();
  for (const std::string& path : {sample, stub, dir.file("hostile.ico")}) {
    SCOPED_TRACE(path);
    for (uint64_t budget : {room, uint64_t{40000}}) {
      const Snapshot inTurn = loadOnThreads(4, "", {path}, budget);
      // All of a module's icons decoded ahead, some, or none: the load decodes the rest.
      for (uint64_t firstIcons : {kFirstScreenIconBytes, uint64_t{20000}, uint64_t{0}}) {
        StartReadingAhead(path, budget, firstIcons);
        EXPECT_TRUE(loadOnThreads(4, "", {path}, budget).text == inTurn.text) << firstIcons;
        EXPECT_EQ(TakeReadAhead(path, budget), nullptr) << "kept after the load";
      }
    }
  }
  // What the read ahead of the right file and room hands over, and what it drops.
  StartReadingAhead(sample, room);
  {
    const std::unique_ptr<FileReadAhead> taken = TakeReadAhead(sample, room);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->kind, FileKind::Module);
    EXPECT_EQ(TakeReadAhead(sample, room), nullptr);
  }
  StartReadingAhead(stub, room);
  EXPECT_EQ(TakeReadAhead(sample, room), nullptr);
  StartReadingAhead(sample, room / 2);
  EXPECT_EQ(TakeReadAhead(sample, room), nullptr);
  // Another file's read ahead does not change a load.
  const Snapshot inTurn = loadOnThreads(1, "", {sample}, room);
  StartReadingAhead(stub, room);
  EXPECT_TRUE(loadOnThreads(1, "", {sample}, room).text == inTurn.text);
  EXPECT_EQ(TakeReadAhead(stub, room), nullptr);
  EXPECT_EQ(LiveModuleCount(), modulesBefore);
}

// Of a module read ahead at start-up with only its first icons decoded, the load tells the
// window once, before it decodes the rest, when the lists hold whole groups: the ones
// decoded ahead.
TEST_F(ParallelLoad, AStartUpModuleShowsItsFirstGroupsBeforeTheRestIsDecoded) {
  const std::string sample = std::string(GLYPHCRATE_DATA_DIR) + "/SHELL32.dll";
  const uint64_t room = DefaultPixelBudgetBytes();
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(threads);
    setWorkerThreadCount(threads);
    ScriptedUi ui;
    CGlyphcrateDoc doc(ui);
    int32_t atShow = -1;
    ui.onLoadSoFar = [&doc, &atShow] { atShow = doc.icons.Count(); };
    StartReadingAhead(sample, room, 20000);
    doc.fileBatch.folder = "";
    doc.fileBatch.names = {sample};
    doc.LoadFileBatch();
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "so far"), 1);
    ASSERT_GT(atShow, 0);
    ASSERT_LT(atShow, doc.icons.Count());
    EXPECT_NE(doc.icons.At(atShow - 1).groupIndex, doc.icons.At(atShow).groupIndex) << "a group cut in two";
    // A file read ahead whole, or not read ahead, is not shown before its load is over.
    for (const bool ahead : {true, false}) {
      ScriptedUi whole;
      CGlyphcrateDoc other(whole);
      if (ahead) StartReadingAhead(sample, room, kFirstScreenIconBytes);
      other.fileBatch.names = {sample};
      other.LoadFileBatch();
      EXPECT_EQ(std::count(whole.events.begin(), whole.events.end(), "so far"), 0) << ahead;
      EXPECT_EQ(other.icons.Count(), doc.icons.Count());
    }
  }
}

}  // namespace
}  // namespace glyph::test
