/*
 * Writes an AniFile in three stages: the content is checked, a layout works out which optional
 * chunks are needed and how large each part is, and a writer fills one buffer of that size.
 * ChunkWriter checks no bounds, so the chunks written in encodeAniFile must be the same ones that
 * planAniFile adds up. A chunk added to one has to be added to the other, or the writes run past
 * the buffer or the sizes in the headers go wrong.
 */
#include "formats/images/ani_file_encoder.h"

#include <cstring>
#include <string>
#include <string_view>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/checked_math.h"

namespace glyph {
namespace {

Error refused(ErrorCode code, const std::string& what) {
  std::string message = "animated cursor: ";
  message += what;
  return Error{code, message};
}

// Rounds up to an even size: 5 becomes 6, and 6 stays 6.
uint64_t padded(uint64_t size) { return size + (size & 1); }

// Where each part goes; every size already known to fit its 32-bit field.
struct AniLayout {
  bool info = false;
  bool rate = false;
  bool sequence = false;
  uint32_t infoSize = 0;    // LIST 'INFO' data: its type and its chunks
  uint32_t framesSize = 0;  // LIST 'fram' data: its type and its chunks
  uint32_t riffSize = 0;    // RIFF data: its form type and every chunk
  uint64_t fileSize = 0;
};

// An INFO text chunk holds the text and its terminating zero.
uint64_t textChunkSize(const std::optional<std::string>& text) {
  // A title of 3 characters takes 8 + 4 = 12 bytes, one of 4 takes 8 + 6 = 14. A text that is
  // present but empty still takes 10.
  return text ? kChunkHeaderSize + padded(text->size() + 1) : 0;
}

Status checkContent(const AniFile& a) {
  if (a.frames.empty()) return refused(ErrorCode::Malformed, "no frames");
  if (a.steps.empty()) return refused(ErrorCode::Malformed, "no steps");
  if (a.frames.size() > kMaxAniFrames || a.steps.size() > kMaxAniSteps) {
    std::string what = std::to_string(a.frames.size());
    what += " frames and ";
    what += std::to_string(a.steps.size());
    what += " steps, at most ";
    what += std::to_string(kMaxAniFrames);
    what += " of each";
    return refused(ErrorCode::OverLimit, what);
  }
  for (size_t i = 0; i < a.frames.size(); ++i) {
    if (!isIconOrCursorDirectory(a.frames[i])) {
      std::string what = "frame ";
      what += std::to_string(i);
      what += " is not an icon or cursor file";
      return refused(ErrorCode::Malformed, what);
    }
  }
  for (size_t i = 0; i < a.steps.size(); ++i) {
    if (a.steps[i].frame >= a.frames.size()) {
      std::string what = "step ";
      what += std::to_string(i);
      what += " shows frame ";
      what += std::to_string(a.steps[i].frame);
      what += " of ";
      what += std::to_string(a.frames.size());
      return refused(ErrorCode::Malformed, what);
    }
  }
  // A text is read back only up to its first zero byte, so anything after an embedded one would be
  // lost.
  for (const std::optional<std::string>* text : {&a.title, &a.author}) {
    if (*text && (*text)->find('\0') != std::string::npos)
      return refused(ErrorCode::Malformed, "a text holds a zero byte");
  }
  return Ok();
}

Result<AniLayout> planAniFile(const AniFile& a) {
  AniLayout layout;
  layout.info = a.title || a.author;
  // A single differing step is enough, because the chunk then holds a value for every step.
  for (const AniStep& step : a.steps) layout.rate = layout.rate || step.rate != a.header.iDispRate;
  // Frames 0, 1, 2 need no seq chunk; 0, 1, 0 do, as step 2 shows frame 0. With more steps than
  // frames this always comes out true, since checkContent has ruled out frame numbers beyond the
  // list.
  for (size_t i = 0; i < a.steps.size(); ++i) layout.sequence = layout.sequence || a.steps[i].frame != i;

  const Error tooLarge = refused(ErrorCode::OverLimit, "a chunk of 4 GiB or more");
  // Sums of at most 65535 sizes that each fit size_t: 64 bits hold them unless a frame is
  // itself near 2^64, which checkedAdd refuses.
  uint64_t frames = 4;
  for (const ByteView& frame : a.frames) {
    if (frame.size() > UINT32_MAX) return tooLarge;
    auto sum = checkedAdd<uint64_t>(frames, kChunkHeaderSize + padded(frame.size()));
    if (!sum) return tooLarge;
    frames = *sum;
  }
  const uint64_t info = 4 + textChunkSize(a.title) + textChunkSize(a.author);
  const uint64_t stepValues = uint64_t{4} * a.steps.size();
  // Form type, anih header and data, and the header of LIST 'fram': 4 + 8 + 36 + 8 = 56 bytes. The
  // type of that list is already in frames, which started at 4.
  uint64_t riff = 4 + kChunkHeaderSize + kAniHeaderSize + kChunkHeaderSize + frames;
  if (layout.info) riff += kChunkHeaderSize + info;
  if (layout.rate) riff += kChunkHeaderSize + stepValues;
  if (layout.sequence) riff += kChunkHeaderSize + stepValues;
  // frames needs no test of its own, being part of riff. Past this line the casts lose nothing.
  if (riff > UINT32_MAX || info > UINT32_MAX) return tooLarge;

  layout.infoSize = static_cast<uint32_t>(info);
  layout.framesSize = static_cast<uint32_t>(frames);
  layout.riffSize = static_cast<uint32_t>(riff);
  // The RIFF size field leaves out its own 8-byte header, while the file includes it.
  layout.fileSize = kChunkHeaderSize + riff;
  return layout;
}

// Fills a buffer from its start; the layout sized it, so every write fits.
class ChunkWriter {
 public:
  explicit ChunkWriter(uint8_t* out) : out_(out) {}

  void header(uint32_t id, uint32_t size) {
    storeRiffChunkHeader(RiffChunkHeader{id, size}, out_);
    out_ += kChunkHeaderSize;
  }
  void list(uint32_t id, uint32_t size, uint32_t type) {
    header(id, size);
    value(type);
  }
  void value(uint32_t v) {
    storeU32le(out_, v);
    out_ += 4;
  }
  void bytes(const uint8_t* data, size_t size) {
    if (size > 0) std::memcpy(out_, data, size);
    out_ += padded(size);  // the buffer starts zeroed: the pad byte is already 0
  }
  void text(uint32_t id, const std::optional<std::string>& text) {
    if (!text) return;
    // The size field counts the terminating zero but not the pad byte, so the step forward below
    // may be one larger.
    header(id, static_cast<uint32_t>(text->size() + 1));
    std::memcpy(out_, text->data(), text->size());
    out_ += padded(text->size() + 1);
  }
  uint8_t* at() { return out_; }
  void advance(size_t size) { out_ += size; }

 private:
  uint8_t* out_;
};

}  // namespace

Result<std::vector<uint8_t>> encodeAniFile(const AniFile& a) {
  if (Status content = checkContent(a); !content) return content.error();
  auto layout = planAniFile(a);
  if (!layout) return layout.error();
  auto file = tryAllocateBytes(static_cast<size_t>(layout->fileSize));
  if (!file) return outOfMemoryFor(layout->fileSize);

  const auto stepCount = static_cast<uint32_t>(a.steps.size());
  ChunkWriter out(file->data());
  out.list(kRiffId, layout->riffSize, kAconForm);
  if (layout->info) {
    out.list(kListId, layout->infoSize, kInfoListType);
    out.text(kInfoTitleId, a.title);
    out.text(kInfoAuthorId, a.author);
  }

  // A copy, so the caller's animation stays as it was. Its own counts and flags are overwritten
  // because the lists decide them.
  ANIHEADER header = a.header;
  header.cbSize = kAniHeaderSize;
  header.nFrames = static_cast<uint32_t>(a.frames.size());
  header.nSteps = stepCount;
  header.bfAttributes = kAniFlagIcon | (layout->sequence ? kAniFlagSequence : 0);
  out.header(kAniHeaderId, kAniHeaderSize);
  storeAniHeader(header, out.at());
  // storeAniHeader writes through a plain pointer and does not move the writer, so the position is
  // moved here.
  out.advance(kAniHeaderSize);

  if (layout->rate) {
    out.header(kAniRateId, 4 * stepCount);
    for (const AniStep& step : a.steps) out.value(step.rate);
  }
  if (layout->sequence) {
    out.header(kAniSequenceId, 4 * stepCount);
    for (const AniStep& step : a.steps) out.value(step.frame);
  }
  out.list(kListId, layout->framesSize, kFrameListType);
  for (const ByteView& frame : a.frames) {
    // The unpadded size goes into the header; bytes() then steps over the pad byte, as planAniFile
    // counted it.
    out.header(kAniFrameId, static_cast<uint32_t>(frame.size()));
    out.bytes(frame.data(), frame.size());
  }
  return std::move(*file);
}

}  // namespace glyph
