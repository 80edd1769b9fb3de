// Animated cursor files against code that is not ours: a writer in Python (struct) lays out
// an animation of the corpus icons as real files do, with an INFO list, odd chunks and a
// chunk of its own, and our reader must find its frames, steps and texts; a strict reader in
// Python walks what our encoder writes, and Pillow opens every frame it finds there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/images/ani_file_decoder.h"
#include "formats/images/ani_file_encoder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

using Bytes = std::vector<unsigned char>;

// argv: output, then icon files. Frames in file order; seq and rate as below.
constexpr const char* kWriter = R"(
import struct, sys
def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def lst(kind, body):
    return chunk(b'LIST', kind + body)
frames = [open(p, 'rb').read() for p in sys.argv[2:]]
seq = [0, 1, 2, 1, 0]
rate = [8, 8, 15, 8, 30]
info = lst(b'INFO', chunk(b'INAM', b'Corpus spin\0') + chunk(b'IART', b'Glyphcrate tests\0'))
anih = struct.pack('<9I', 36, len(frames), len(seq), 0, 0, 0, 0, 8, 3)
body = (info + chunk(b'anih', anih) + chunk(b'rate', struct.pack('<5I', *rate)) +
        chunk(b'seq ', struct.pack('<5I', *seq)) + chunk(b'ISFT', b'odd') +
        lst(b'fram', b''.join(chunk(b'icon', f) for f in frames)))
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'ACON' + body)
)";

// argv: the .ani file, a folder for its frames. Prints the chunks of the form in order, the
// header, rates, sequence and texts, and the size Pillow reads of each frame.
constexpr const char* kReader = R"(
import io, struct, sys
from PIL import Image
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'RIFF' and data[8:12] == b'ACON'
assert struct.unpack_from('<I', data, 4)[0] == len(data) - 8, 'RIFF size'
def walk(start, end):
    at = start
    while at < end:
        cid, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        assert at + 8 + size <= end, cid
        yield cid, at + 8, size
        at += 8 + size
        if size % 2:
            assert data[at] == 0, 'pad byte'
            at += 1
    assert at == end, 'chunks fill their parent'
frames = []
for cid, at, size in walk(12, len(data)):
    body = data[at:at + size]
    if cid == b'LIST':
        print('LIST', body[:4].decode())
        for sub, sat, ssize in walk(at + 4, at + size):
            sbody = data[sat:sat + ssize]
            if body[:4] == b'fram':
                assert sub == b'icon'
                frames.append(sbody)
            else:
                print(sub.decode(), sbody.rstrip(b'\0').decode())
    elif cid == b'anih':
        print('anih', *struct.unpack('<9I', body))
    else:
        print(cid.decode().strip(), *struct.unpack('<%dI' % (size // 4), body))
for n, frame in enumerate(frames):
    open('%s/frame%d.ico' % (sys.argv[2], n), 'wb').write(frame)
    im = Image.open(io.BytesIO(frame))
    print('frame', n, im.format, *im.size)
)";

std::string corpusIcon(const char* name) { return (sharedCorpus() / "ico" / name).string(); }

Bytes textBytes(const char* text) { return Bytes(text, text + std::strlen(text)); }

std::string run(const TempDir& dir, const char* script, const std::string& arguments) {
  const std::string path = dir.write("script.py", textBytes(script));
  const std::string output = dir.file("output.txt");
  const std::string command = "/usr/bin/python3 '" + path + "' " + arguments + " > '" + output + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* kIcons[] = {"black_and_white.ico", "hopper.ico", "python.ico"};

TEST(AniIndependent, ReadsAnAnimationThatPythonLaysOut) {
  GLYPHCRATE_NEEDS_CORPUS();
  TempDir dir;
  std::string arguments = "'" + dir.file("spin.ani") + "'";
  for (const char* icon : kIcons) arguments += " '" + corpusIcon(icon) + "'";
  run(dir, kWriter, arguments);
  const Bytes file = readFile(dir.file("spin.ani"));

  auto ani = decodeAniFile(ByteView(file.data(), file.size()));
  ASSERT_TRUE(ani.ok()) << ani.error().message;
  ASSERT_EQ(ani->frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Bytes expected = readFile(corpusIcon(kIcons[i]));
    EXPECT_EQ(Bytes(ani->frames[i].data(), ani->frames[i].data() + ani->frames[i].size()), expected) << i;
  }
  EXPECT_EQ(ani->steps, (std::vector<AniStep>{{0, 8}, {1, 8}, {2, 15}, {1, 8}, {0, 30}}));
  EXPECT_EQ(ani->header.iDispRate, 8u);
  EXPECT_EQ(ani->header.bfAttributes, kAniFlagIcon | kAniFlagSequence);
  EXPECT_EQ(ani->title, "Corpus spin");
  EXPECT_EQ(ani->author, "Glyphcrate tests");
}

TEST(AniIndependent, PythonWalksWhatTheEncoderWritesAndPillowOpensItsFrames) {
  GLYPHCRATE_NEEDS_CORPUS();
  TempDir dir;
  std::vector<Bytes> icons;
  AniFile animation;
  for (const char* icon : kIcons) icons.push_back(readFile(corpusIcon(icon)));
  for (const Bytes& icon : icons) animation.frames.push_back(ByteView(icon.data(), icon.size()));
  animation.steps = {{2, 5}, {1, 5}, {0, 9}};
  animation.header.iDispRate = 5;
  animation.header.iWidth = 32;
  animation.header.iHeight = 32;
  animation.title = "Back";  // its chunk is odd with the zero
  auto written = encodeAniFile(animation);
  ASSERT_TRUE(written.ok()) << written.error().message;
  const std::string path = dir.write("back.ani", Bytes(written->begin(), written->end()));

  const std::string listing = run(dir, kReader, "'" + path + "' '" + dir.path().string() + "'");
  EXPECT_EQ(listing,
            "LIST INFO\n"
            "INAM Back\n"
            "anih 36 3 3 32 32 0 0 5 3\n"
            "rate 5 5 9\n"
            "seq 2 1 0\n"
            "LIST fram\n"
            "frame 0 ICO 16 16\n"
            "frame 1 ICO 16 16\n"
            "frame 2 ICO 48 48\n");
  for (size_t i = 0; i < icons.size(); ++i)
    EXPECT_EQ(readFile(dir.file("frame" + std::to_string(i) + ".ico")), icons[i]) << i;
}

}  // namespace
}  // namespace glyph::test
