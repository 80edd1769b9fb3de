// Animated cursor files: files built chunk by chunk are taken apart into frames, steps and
// header, broken ones refused with the structure that broke, and what the encoder writes
// reads back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/file_content_kind.h"
#include "formats/images/ani_file_decoder.h"
#include "formats/images/ani_file_encoder.h"
#include "support/ani_builder.h"

namespace glyph::test {
namespace {

// The view owns nothing, so the bytes must stay alive as long as the view, and as long as an
// AniFile whose frames are such views.
ByteView viewOf(const RiffBytes& bytes) { return ByteView(bytes.data(), bytes.size()); }

RiffBytes bytesOf(ByteView view) { return RiffBytes(view.data(), view.data() + view.size()); }

// The chunk ids at the top level of a RIFF file, in order (LIST chunks with their type).
std::vector<std::string> topChunks(const RiffBytes& file) {
  const auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&file.at(at)), 4); };
  std::vector<std::string> ids;
  // Skips the 12-byte file header: "RIFF", its size and the form type.
  size_t at = 12;
  while (at + 8 <= file.size()) {
    std::string id = text(at);
    if (id == "LIST") {
      id += ':';
      id += text(at + 8);
    }
    ids.push_back(id);
    const uint32_t size = get32(file, at + 4);
    // The size field leaves out the pad byte that keeps chunks at even offsets: the 3-byte junk
    // chunk takes 8 + 3 + 1 = 12 bytes.
    at += 8 + size + (size & 1);
  }
  return ids;
}

// Three frames of 5, 6 and 7 image bytes (odd chunks padded), four steps in a sequence of
// their own with rates of their own, and a title and an author in LIST 'INFO'.
struct Sample {
  RiffBytes frames[3] = {tinyIconFile(0xA1, 5), tinyIconFile(0xB2, 6, 2), tinyIconFile(0xC3, 7)};
  RiffBytes frameList() const {
    return riffList("fram", joined({riffChunk("icon", frames[0]), riffChunk("icon", frames[1]),
                                    riffChunk("icon", frames[2])}));
  }
  // The rate chunk stands before seq, and an unknown chunk of odd length lies before the frames,
  // so the decoder has to go by ids, skip what it does not know and step over the pad. In the
  // header, 10 is the default rate and the final 3 sets the icon and sequence flags.
  RiffBytes file() const {
    return riffFile(joined({riffList("INFO", joined({riffChunk("INAM", {'S', 'p', 'i', 'n', 0}),
                                                     riffChunk("IART", {'A', 'n', 'n', 0})})),
                            aniHeaderChunk({36, 3, 4, 32, 32, 32, 1, 10, 3}),
                            valuesChunk("rate", {10, 20, 10, 30}), valuesChunk("seq ", {0, 2, 1, 2}),
                            riffChunk("junk", {1, 2, 3}), frameList()}));
  }
};

TEST(AniFile, ReadsFramesStepsHeaderAndTexts) {
  const Sample sample;
  const RiffBytes file = sample.file();
  auto ani = decodeAniFile(viewOf(file));
  ASSERT_TRUE(ani.ok()) << ani.error().message;
  ASSERT_EQ(ani->frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bytesOf(ani->frames[i]), sample.frames[i]) << i;
  // Step i pairs entry i of seq with entry i of rate: step 1 is frame 2 at rate 20. Frame 2 is
  // shown twice, so steps may outnumber frames.
  EXPECT_EQ(ani->steps, (std::vector<AniStep>{{0, 10}, {2, 20}, {1, 10}, {2, 30}}));
  const ANIHEADER expected{36, 3, 4, 32, 32, 32, 1, 10, 3};
  EXPECT_EQ(ani->header, expected);
  EXPECT_EQ(ani->title, "Spin");
  EXPECT_EQ(ani->author, "Ann");
}

TEST(AniFile, WithoutSequenceOrRatesStepIShowsFrameIAtTheHeadersRate) {
  const Sample sample;
  // Two steps over three frames: without seq and rate chunks they become frames 0 and 1 at the
  // header's rate 7, and no step shows frame 2.
  const RiffBytes two = riffFile(joined({aniHeaderChunk({36, 3, 2, 0, 0, 0, 0, 7, 1}), sample.frameList()}));
  auto ani = decodeAniFile(viewOf(two));
  ASSERT_TRUE(ani.ok()) << ani.error().message;
  EXPECT_EQ(ani->steps, (std::vector<AniStep>{{0, 7}, {1, 7}}));
  EXPECT_FALSE(ani->title);
  EXPECT_FALSE(ani->author);
}

TEST(AniFile, KeepsWhatIsSoundAroundWhatMayBeSkipped) {
  const Sample sample;
  const RiffBytes header = aniHeaderChunk({36, 2, 2, 0, 0, 0, 0, 5, 1});
  // An INFO list whose second text runs past it: the first text stays, the file loads.
  RiffBytes brokenInfo = riffList("INFO",
                                  joined({riffChunk("INAM", {'O', 'k', 0}), riffChunk("IART", {'x'})}));
  // The first 12 is the list's id, size and type, the second the INAM chunk (8 + 3 text bytes + 1
  // pad), and 4 skips the IART id, so the size lies at byte 28.
  put32(brokenInfo, 12 + 12 + 4, 100);  // the IART chunk's size
  // More icon chunks than the header counts, and chunks of other kinds between them.
  const RiffBytes frames =
      riffList("fram", joined({riffChunk("xtra", {9}), riffChunk("icon", sample.frames[0]),
                               riffList("deep", riffChunk("icon", {1, 2})),
                               riffChunk("icon", sample.frames[1]), riffChunk("icon", sample.frames[2])}));
  // The last chunk's pad byte is missing at the end of the file (the list's size leaves it
  // out), and the RIFF size overstates the file.
  RiffBytes file = riffFile(joined({brokenInfo, header, frames}), "ACON");
  const size_t framSizeAt = 12 + brokenInfo.size() + header.size() + 4;
  // The last icon has an odd length, so its pad is the file's last byte; the list size drops by
  // one to match the pop_back that follows.
  put32(file, framSizeAt, get32(file, framSizeAt) - 1);
  file.pop_back();
  // Computed after the cut. The true value would be the file's size less 8, so this claims 108
  // bytes too many, and the decoder has to go by the bytes it was given.
  put32(file, 4, static_cast<uint32_t>(file.size()) + 100);
  auto ani = decodeAniFile(viewOf(file));
  ASSERT_TRUE(ani.ok()) << ani.error().message;
  // The header's count of 2 wins over the three icon chunks in the list. The icon inside LIST
  // 'deep' is not counted either, or frames[1] would differ below.
  ASSERT_EQ(ani->frames.size(), 2u);
  EXPECT_EQ(bytesOf(ani->frames[1]), sample.frames[1]);
  EXPECT_EQ(ani->title, "Ok");
  EXPECT_FALSE(ani->author);

  // A text that is not UTF-8 is read as Latin-1, up to its first zero.
  const RiffBytes latin = riffFile(joined({riffList("INFO", riffChunk("IART", {'J', 0xF6, 'r', 'g', 0, 'x'})),
                                           header, sample.frameList()}));
  auto named = decodeAniFile(viewOf(latin));
  ASSERT_TRUE(named.ok()) << named.error().message;
  // 0xF6 followed by a plain letter is not valid UTF-8; as Latin-1 it is U+00F6, which becomes the
  // two bytes C3 B6. The x after the zero is dropped.
  EXPECT_EQ(named->author, "J\xC3\xB6rg");
}

struct HostileCase {
  const char* what;
  RiffBytes file;
  ErrorCode code;
  const char* reason;  // a part of the message
};

std::vector<HostileCase> hostileCases() {
  const Sample s;
  const RiffBytes frames = s.frameList();
  const auto header = [](AniHeaderFields h) { return aniHeaderChunk(h); };
  // The sound header that rows start from: 3 frames, 3 steps, rate 5 and the icon flag alone, so
  // it needs neither a seq nor a rate chunk.
  const AniHeaderFields good{36, 3, 3, 0, 0, 0, 0, 5, 1};
  auto with = [&](auto change) {
    AniHeaderFields h = good;
    change(h);
    return riffFile(joined({header(h), frames}));
  };
  RiffBytes cut = riffFile(joined({header(good), frames}));
  cut.resize(cut.size() - 9);  // inside the last icon chunk
  RiffBytes overlong = riffFile(joined({header(good), frames}));
  // The anih chunk takes 8 + 36 = 44 bytes after the 12-byte file header, so the list starts at 56
  // (0x38) and its size lies at 60. Its body starts at 64, and 64 + 0xFFFFFFF0 would wrap to 48 in
  // 32 bits, inside the file, so a bounds check built on such a sum would miss it.
  put32(overlong, 12 + 44 + 4, 0xFFFFFFF0);  // LIST 'fram' claims nearly 4 GiB
  RiffBytes frameOverlong = riffFile(joined({header(good), frames}));
  // The list's id, size and type take 12 more bytes, so the first icon chunk is at 68 and its size
  // at 72. The list itself still fits the file, which makes this OutOfRange rather than Truncated.
  put32(frameOverlong, 12 + 44 + 12 + 4, 0x7FFFFFFF);  // the first icon chunk
  RiffBytes notIcon = s.frames[0];
  // Bytes 2 and 3 of an icon file hold its type, 1 for icons and 2 for cursors; 3 is neither.
  put16(notIcon, 2, 3);

  // Some rows sit just past a limit: 0x10000 steps is one over 65535, and seq value 3 is the first
  // index past three frames. The 60000 frames are within the count limit, but their chunk headers
  // alone would take 480000 bytes, more than the list holds.
  return {
      {"too short", {'R', 'I', 'F', 'F', 4, 0, 0, 0}, ErrorCode::Truncated, "too short for a RIFF header"},
      {"no anih", riffFile(frames), ErrorCode::Malformed, "no anih chunk"},
      {"another form", riffFile(joined({header(good), frames}), "WAVE"), ErrorCode::Unsupported,
       "RIFF file of form 'WAVE'"},
      {"RIFF size below its form", riffFile(frames, "ACON", 2), ErrorCode::Malformed,
       "too small for its form"},
      {"cut inside a frame", cut, ErrorCode::Truncated, "run past the end of the file"},
      {"fram past the file", overlong, ErrorCode::Truncated, "'LIST' chunk at 0x38"},
      {"icon past its list", frameOverlong, ErrorCode::OutOfRange, "run past the end of LIST 'fram'"},
      {"no fram", riffFile(header(good)), ErrorCode::Malformed, "no LIST 'fram'"},
      {"two anih", riffFile(joined({header(good), header(good), frames})), ErrorCode::Malformed,
       "a second 'anih' chunk at 0x38"},
      {"two fram", riffFile(joined({header(good), frames, frames})), ErrorCode::Malformed,
       "a second LIST 'fram'"},
      {"two seq",
       riffFile(joined({header(good), valuesChunk("seq ", {0, 1, 2}), valuesChunk("seq ", {0, 1, 2}),
                        frames})),
       ErrorCode::Malformed, "a second 'seq ' chunk"},
      {"short anih", riffFile(joined({riffChunk("anih", RiffBytes(20, 0)), frames})), ErrorCode::Truncated,
       "20 bytes, the header needs 36"},
      {"LIST without type", riffFile(joined({header(good), riffChunk("LIST", {'f', 'r'}), frames})),
       ErrorCode::Malformed, "no room for its list type"},
      {"raw bitmap frames", with([](auto& h) { h.flags = 0; }), ErrorCode::Unsupported, "raw bitmaps"},
      {"no frames", with([](auto& h) { h.frames = 0; }), ErrorCode::Malformed, "counts no frames"},
      {"no steps", with([](auto& h) { h.steps = 0; }), ErrorCode::Malformed, "counts no steps"},
      {"too many steps", with([](auto& h) { h.steps = 0x10000; }), ErrorCode::OverLimit, "at most 65535"},
      {"frames beyond the list's room", with([](auto& h) { h.frames = 60000; }), ErrorCode::Malformed,
       "has no room for them"},
      {"fewer icons than counted", with([](auto& h) { h.frames = 4; }), ErrorCode::Malformed,
       "counts 4 frames, LIST 'fram' holds 3"},
      {"steps beyond the frames", with([](auto& h) { h.steps = 4; }), ErrorCode::OutOfRange,
       "no seq chunk orders them"},
      {"sequence flag, no seq", with([](auto& h) { h.flags = 3; }), ErrorCode::Malformed,
       "announce a seq chunk"},
      {"short seq", riffFile(joined({header(good), valuesChunk("seq ", {0, 1}), frames})),
       ErrorCode::Malformed, "2 values for 3 steps"},
      {"short rate", riffFile(joined({header(good), valuesChunk("rate", {1}), frames})), ErrorCode::Malformed,
       "1 values for 3 steps"},
      {"seq past the frames", riffFile(joined({header(good), valuesChunk("seq ", {0, 3, 1}), frames})),
       ErrorCode::OutOfRange, "step 1 of the seq chunk shows frame 3 of 3"},
      {"frame not an icon file",
       riffFile(joined({header(good),
                        riffList("fram", joined({riffChunk("icon", s.frames[0]), riffChunk("icon", notIcon),
                                                 riffChunk("icon", s.frames[2])}))})),
       ErrorCode::Malformed, "frame 1 ('icon' chunk at 0x"},
  };
}

TEST(AniFile, RefusesHostileFilesWithTheirReasons) {
  for (const HostileCase& c : hostileCases()) {
    auto ani = decodeAniFile(viewOf(c.file));
    ASSERT_FALSE(ani.ok()) << c.what;
    EXPECT_EQ(ani.error().code, c.code) << c.what << ": " << ani.error().message;
    EXPECT_NE(ani.error().message.find(c.reason), std::string::npos) << c.what << ": " << ani.error().message;
  }
  RiffBytes notRiff = Sample().file();
  notRiff[0] = 'X';
  auto refused = decodeAniFile(viewOf(notRiff));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "not a RIFF file");
}

// The frame list ends exactly at the file's end, or one byte later.
TEST(AniFile, ChunkEndingAtItsParentsEndIsReadOnePastIsRefused) {
  const Sample s;
  RiffBytes file = riffFile(joined({aniHeaderChunk({36, 1, 1, 0, 0, 0, 0, 5, 1}),
                                    riffList("fram", riffChunk("icon", s.frames[1]))}));
  const size_t framSizeAt = 12 + 44 + 4;
  ASSERT_TRUE(decodeAniFile(viewOf(file)).ok());
  // Frame 1 has an even length, so nothing pads it and the list ends with the file; one more byte
  // in its size reaches past the end.
  put32(file, framSizeAt, get32(file, framSizeAt) + 1);
  auto past = decodeAniFile(viewOf(file));
  ASSERT_FALSE(past.ok());
  EXPECT_EQ(past.error().code, ErrorCode::Truncated);
}

// The frames become views into the caller's vector, which must outlive the result. The frame
// count, step count and flags are left for encodeAniFile to work out from the frames and steps.
AniFile animationOf(const std::vector<RiffBytes>& frames, std::vector<AniStep> steps, uint32_t rate) {
  AniFile a;
  for (const RiffBytes& frame : frames) a.frames.push_back(viewOf(frame));
  a.steps = std::move(steps);
  a.header.iWidth = 32;
  a.header.iHeight = 32;
  a.header.iBitCount = 8;
  a.header.nPlanes = 1;
  a.header.iDispRate = rate;
  return a;
}

TEST(AniFile, WritesOnlyTheChunksItNeedsAndReadsBackTheSame) {
  const Sample s;
  const std::vector<RiffBytes> frames(std::begin(s.frames), std::end(s.frames));
  struct Case {
    const char* what;
    AniFile animation;
    std::vector<std::string> chunks;
  };
  // The steps repeat frames out of order and two rates differ from the header's 4, so both seq and
  // rate are needed. "Even" with its zero is 5 bytes, which also covers a padded text.
  AniFile titled = animationOf(frames, {{0, 4}, {2, 9}, {2, 4}, {1, 4}, {0, 1}}, 4);
  titled.title = "Odd";  // 4 bytes with its zero
  titled.author = "Even";
  // A seq chunk is expected only when the steps do not run 0, 1, 2 and so on, a rate chunk only
  // when a step differs from the header's rate: three steps at 3 under a header rate of 6 need
  // one, two ordered steps at 6 need neither.
  std::vector<Case> cases = {
      {"in order, one rate", animationOf(frames, {{0, 6}, {1, 6}, {2, 6}}, 6), {"anih", "LIST:fram"}},
      {"fewer steps, in order", animationOf(frames, {{0, 6}, {1, 6}}, 6), {"anih", "LIST:fram"}},
      {"one rate that is not the header's",
       animationOf(frames, {{0, 3}, {1, 3}, {2, 3}}, 6),
       {"anih", "rate", "LIST:fram"}},
      {"a sequence", animationOf(frames, {{2, 6}, {1, 6}, {0, 6}, {1, 6}}, 6), {"anih", "seq ", "LIST:fram"}},
      {"everything", titled, {"LIST:INFO", "anih", "rate", "seq ", "LIST:fram"}},
  };
  for (const Case& c : cases) {
    auto written = encodeAniFile(c.animation);
    ASSERT_TRUE(written.ok()) << c.what << ": " << written.error().message;
    EXPECT_EQ(topChunks(*written), c.chunks) << c.what;
    EXPECT_EQ(get32(*written, 4), written->size() - 8) << c.what;
    EXPECT_TRUE(IsAnimatedCursorContent(viewOf(*written))) << c.what;

    auto read = decodeAniFile(viewOf(*written));
    ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message;
    ASSERT_EQ(read->frames.size(), c.animation.frames.size()) << c.what;
    for (size_t i = 0; i < read->frames.size(); ++i)
      EXPECT_EQ(bytesOf(read->frames[i]), bytesOf(c.animation.frames[i])) << c.what << " frame " << i;
    EXPECT_EQ(read->steps, c.animation.steps) << c.what;
    EXPECT_EQ(read->title, c.animation.title) << c.what;
    EXPECT_EQ(read->author, c.animation.author) << c.what;
    // The input's header with the three fields the encoder derives filled in; the rest must come
    // through unchanged.
    ANIHEADER expected = c.animation.header;
    expected.nFrames = static_cast<uint32_t>(c.animation.frames.size());
    expected.nSteps = static_cast<uint32_t>(c.animation.steps.size());
    const bool sequence = std::find(c.chunks.begin(), c.chunks.end(), "seq ") != c.chunks.end();
    expected.bfAttributes = kAniFlagIcon | (sequence ? kAniFlagSequence : 0);
    EXPECT_EQ(read->header, expected) << c.what;

    // What was read writes the same bytes again.
    auto again = encodeAniFile(*read);
    ASSERT_TRUE(again.ok()) << c.what;
    EXPECT_EQ(*again, *written) << c.what;
  }
}

TEST(AniFile, EncoderRefusesWhatItCouldNotWriteReadably) {
  const Sample s;
  const std::vector<RiffBytes> frames(std::begin(s.frames), std::end(s.frames));
  // The frames are views: the bytes they show must outlive the animation.
  const std::vector<RiffBytes> withPng = {frames[0], {0x89, 'P', 'N', 'G', 13, 10, 26, 10}};
  AniFile zeroInText = animationOf(frames, {{0, 1}}, 1);
  // The length is given because a plain literal would stop at the zero and leave the valid text
  // "a".
  zeroInText.title = std::string("a\0b", 3);
  // One frame over the limit. The vector is named here, not built in its row, since views into a
  // temporary would dangle by the time encodeAniFile runs.
  const std::vector<RiffBytes> manyFrames(kMaxAniFrames + 1, s.frames[0]);
  // In the row with PNG bytes the only step shows frame 0, so the refusal of frame 1 proves that
  // frames no step shows are checked too.
  struct Case {
    const char* what;
    AniFile animation;
    ErrorCode code;
    const char* reason;
  } cases[] = {
      {"no frames", animationOf({}, {{0, 1}}, 1), ErrorCode::Malformed, "no frames"},
      {"no steps", animationOf(frames, {}, 1), ErrorCode::Malformed, "no steps"},
      {"a step past the frames", animationOf(frames, {{0, 1}, {3, 1}}, 1), ErrorCode::Malformed,
       "step 1 shows frame 3 of 3"},
      {"a frame that is no icon file", animationOf(withPng, {{0, 1}}, 1), ErrorCode::Malformed,
       "frame 1 is not an icon or cursor file"},
      {"a zero in a text", zeroInText, ErrorCode::Malformed, "zero byte"},
      {"too many frames", animationOf(manyFrames, {{0, 1}}, 1), ErrorCode::OverLimit, "at most 65535"},
  };
  for (const Case& c : cases) {
    auto written = encodeAniFile(c.animation);
    ASSERT_FALSE(written.ok()) << c.what;
    EXPECT_EQ(written.error().code, c.code) << c.what;
    EXPECT_NE(written.error().message.find(c.reason), std::string::npos)
        << c.what << ": " << written.error().message;
  }
}

TEST(AniFile, ContentTestTakesRiffAconAlone) {
  const RiffBytes ani = Sample().file();
  RiffBytes wave = ani;
  // Bytes 8 to 11 hold the form type; the rest stays as in the accepted file, so the form alone
  // decides.
  std::copy_n("WAVE", 4, wave.begin() + 8);
  // 11 bytes end inside the form type, one short of the 12 needed to tell ACON from another form.
  const RiffBytes head(ani.begin(), ani.begin() + 11);
  EXPECT_TRUE(IsAnimatedCursorContent(viewOf(ani)));
  EXPECT_FALSE(IsAnimatedCursorContent(viewOf(wave)));
  EXPECT_FALSE(IsAnimatedCursorContent(viewOf(head)));
  EXPECT_FALSE(IsAnimatedCursorContent(ByteView()));
}

}  // namespace
}  // namespace glyph::test
