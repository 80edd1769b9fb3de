// A 16-bit NE module gives exactly what a PE module with the same resources gives: the same
// lists, group numbers and standard icons, and byte-identical saved files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/cli_runner.h"
#include "formats/modules/resource_types.h"
#include "sources/module_fixtures.h"
#include "support/module_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

struct Resource {
  uint16_t type;
  uint16_t number;  // the name, when text is empty
  std::string text;
  Bytes data;
};

// Groups by number and by name, images of 1 to 32 bits and PNG, bitmaps of both header forms.
std::vector<Resource> pictures() {
  const std::vector<std::pair<int, uint16_t>> images = {{16, 1},  {16, 4},  {32, 8}, {32, 16},
                                                        {32, 24}, {48, 32}, {24, 8}};
  std::vector<Resource> out;
  std::vector<GroupIconEntry> first, second;
  for (size_t i = 0; i < images.size(); ++i) {
    const auto [side, bits] = images[i];
    Bytes image = dibIconImage(side, bits);
    const auto id = static_cast<uint16_t>(i + 1);
    (i < 3 ? first : second)
        .push_back(groupEntry(static_cast<uint8_t>(side), static_cast<uint8_t>(side), bits,
                              static_cast<uint32_t>(image.size()), id));
    out.push_back({RT_ICON, id, {}, std::move(image)});
  }
  Bytes png = pngImage(64);
  second.push_back(groupEntry(64, 64, 32, static_cast<uint32_t>(png.size()), 20));
  out.push_back({RT_ICON, 20, {}, std::move(png)});
  out.push_back({RT_GROUP_ICON, 1, {}, groupIconDirectory(first)});
  out.push_back({RT_GROUP_ICON, 0, "MAINICON", groupIconDirectory(second)});
  out.push_back({RT_BITMAP, 7, {}, packedBitmap({40, 20, 10, 8, 0})});
  out.push_back({RT_BITMAP, 0, "LOGO", packedBitmap({12, 9, -5, 24, 0})});
  out.push_back({RT_BITMAP, 8, {}, packedBitmap({40, 3, 3, 4, 5})});
  return out;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The list without its last field, the source path.
std::vector<std::string> listed(const std::string& path) {
  const CliRun run = RunCli({"list", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  for (const std::string& line : run.lines()) {
    EXPECT_NE(line.find('\t' + path), std::string::npos) << line;
    lines.push_back(line.substr(0, line.rfind('\t')));
  }
  return lines;
}

std::map<std::string, std::string> saved(const TempDir& dir, const std::string& folder,
                                         const std::string& path) {
  const fs::path out = dir.path() / folder;
  const CliRun run = RunCli({"save-all", "--folder", out.string(), "--create", "--prefix", "p", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(out))
    files[entry.path().filename()] = readFile(entry.path());
  return files;
}

TEST(CliNe, NeModulesGiveWhatPeModulesGive) {
  TempDir dir;
  std::vector<PeResource> pe;
  std::vector<NeResource> ne;
  for (const Resource& r : pictures()) {
    const PeName peName = r.text.empty() ? PeName(r.number) : PeName(widen(r.text));
    const NeName neName = r.text.empty() ? NeName(r.number) : NeName(r.text);
    pe.push_back({r.type, peName, 0, r.data});
    ne.push_back({r.type, neName, r.data});
  }
  const std::string pePath = dir.file("art.dll");
  writeFile(pePath, buildPe(pe));
  const auto peList = listed(pePath);
  ASSERT_EQ(peList.size(), 8u + 2u + 3u);  // every image, a standard icon per group, the bitmaps
  const auto peFiles = saved(dir, "pe", pePath);
  ASSERT_EQ(peFiles.size(), 11u);

  // Any name: an icon library is read as a module because it is no icon or bitmap file.
  for (const auto& [shift, name] : std::vector<std::pair<uint16_t, std::string>>{
           {4, "art.exe"}, {9, "art.icl"}, {0, "ART16.DLL"}, {2, "art"}}) {
    SCOPED_TRACE(name);
    const std::string nePath = dir.file(name);
    writeFile(nePath, buildNe(ne, NeOptions{shift}));
    EXPECT_EQ(listed(nePath), peList);
    EXPECT_EQ(saved(dir, "ne-" + name, nePath), peFiles);
  }
}

TEST(CliNe, ABrokenNeTableIsReportedAndOtherFilesStillLoad) {
  TempDir dir;
  NeLayout layout;
  auto file = buildNe({{RT_BITMAP, uint16_t{1}, packedBitmap({40, 4, 4, 8, 0})}}, {}, &layout);
  const std::string good = dir.file("good.exe");
  writeFile(good, file);
  put16(file, layout.resourceTable, 16);  // an alignment shift no module has
  const std::string broken = dir.file("broken.exe");
  writeFile(broken, file);
  const CliRun run = RunCli({"list", broken, good});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(broken), std::string::npos) << run.err;
  EXPECT_EQ(run.lines().size(), 1u);
}

// A closing type record that claims more resources than the table holds ends the table: the
// ten bitmaps before it are listed, and standard error says why the rest was left out.
TEST(CliNe, AnImpossibleLastTypeRecordKeepsThePicturesBeforeIt) {
  TempDir dir;
  std::vector<NeResource> resources;
  for (uint16_t id = 1; id <= 10; ++id) resources.push_back({RT_BITMAP, id, packedBitmap({40, 4, 4, 8, 0})});
  resources.push_back({RT_ICON, uint16_t{1}, dibIconImage(16, 4)});
  NeLayout layout;
  auto file = buildNe(resources, {}, &layout);
  put16(file, layout.typeRecords[1] + ne_field::kTypeCount, 0x7FFF);
  const std::string path = dir.file("trailing.exe");
  writeFile(path, file);
  const CliRun run = RunCli({"list", path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.lines().size(), 10u) << run.out;
  EXPECT_NE(run.err.find(path + ": 1 resource left out: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("type record claims 32767 resources, more than the table holds"), std::string::npos)
      << run.err;
}

// Not NE, but the same path through the loader: a system module whose pictures are kept in
// SystemResources/NAME.mun. The list names the file read, and standard error says so.
TEST(CliSystemResources, TheToolSaysWhichFileItReadInstead) {
  TempDir dir;
  fs::create_directories(dir.path() / "Windows/System32");
  fs::create_directories(dir.path() / "Windows/SystemResources");
  const std::string module = dir.file("Windows/System32/imageres.dll");
  writeFile(module, buildPe({{uint16_t{10}, uint16_t{1}, 0, {1, 2, 3, 4}}}));
  const std::string mun = dir.file("Windows/SystemResources/imageres.dll.mun");
  writeFile(mun, buildNe({{RT_BITMAP, uint16_t{1}, packedBitmap({40, 4, 4, 8, 0})}}));
  const CliRun run = RunCli({"list", module});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "glyphcrate-cli: " + module + ": no icons or bitmaps; read " + mun + " instead\n");
  ASSERT_EQ(run.lines().size(), 1u);
  EXPECT_EQ(run.lines()[0].substr(run.lines()[0].rfind('\t') + 1), mun);
}

}  // namespace
}  // namespace glyph::test
