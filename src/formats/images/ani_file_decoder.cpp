/*
 * Turns the bytes of a RIFF animated cursor into an AniFile in passes: the top-level chunks are
 * collected first, then the header, the frames and the steps are read from that collection, and
 * the texts last. ChunkWalk checks the bounds for the form and for both lists, so the code behind
 * it handles views already known to lie within their parent. The header must come before frames
 * and steps, because its capped counts decide how much they reserve and expect. Errors travel up
 * as Result values and end the decoding, except inside the INFO list, where they only end the
 * reading of texts.
 */
#include "formats/images/ani_file_decoder.h"

#include <optional>
#include <string>
#include <utility>

namespace glyph {
namespace {

Error failure(ErrorCode code, const std::string& message) { return Error{code, message}; }

std::string chunkAt(uint32_t id, uint64_t offset) {
  std::string text = fourCcText(id);
  text += " chunk at ";
  text += hexOffset(offset);
  return text;
}

// One chunk inside a body: its id, its data and where its header starts in the file.
struct Chunk {
  uint32_t id = 0;
  ByteView data;
  uint64_t offset = 0;
};

// The chunks of one body (the RIFF form's or a list's), one after the other. Each must lie
// within the body; the pad byte after an odd size may be missing at the body's end, and
// fewer than 8 bytes left over are no chunk.
class ChunkWalk {
 public:
  // body starts at bodyOffset in the file; parent names it in messages, and overrun is the
  // code of a chunk that runs past it.
  ChunkWalk(ByteView body, uint64_t bodyOffset, std::string parent, ErrorCode overrun = ErrorCode::OutOfRange)
      : reader_(body), bodyOffset_(bodyOffset), parent_(std::move(parent)), overrun_(overrun) {}

  // The next chunk, or nothing at the end of the body.
  Result<std::optional<Chunk>> next() {
    // This test also guarantees that the header parse below succeeds, which is why its value() is
    // taken without a check.
    if (reader_.remaining() < kChunkHeaderSize) return std::optional<Chunk>();
    // Taken before the header is parsed, so it points at the chunk's id. The reader counts from
    // the start of the body; bodyOffset_ turns that into a position in the file.
    const uint64_t at = bodyOffset_ + reader_.position();
    const RiffChunkHeader header = parseRiffChunkHeader(reader_).value();
    // The size is compared with what is left, not added to a position, so a value near 2^32 cannot
    // wrap around. Once it passes, reading that many bytes cannot fail.
    if (header.size > reader_.remaining()) {
      std::string message = chunkAt(header.id, at);
      message += ": ";
      message += std::to_string(header.size);
      message += " bytes run past the end of ";
      message += parent_;
      message += " (";
      message += std::to_string(reader_.remaining());
      message += " bytes left)";
      return failure(overrun_, message);
    }
    const ByteView data = reader_.bytes(header.size).value();
    // The stored size leaves out the pad byte: after a chunk of 5 bytes the next header starts 6
    // bytes on.
    if (header.size % 2 != 0 && reader_.remaining() > 0) (void)reader_.skip(1);
    return std::optional<Chunk>(Chunk{header.id, data, at});
  }

 private:
  ByteReader reader_;
  uint64_t bodyOffset_;
  std::string parent_;
  ErrorCode overrun_;
};

// The list type of a LIST chunk and the view of its chunks.
struct ListBody {
  uint32_t type = 0;
  ByteView chunks;
  // Position in the file of the first nested chunk, so that a walk over the list reports file
  // offsets, not offsets within the list.
  uint64_t chunksOffset = 0;
};

Result<ListBody> listBody(const Chunk& list) {
  if (list.data.size() < 4) {
    std::string message = chunkAt(kListId, list.offset);
    message += ": no room for its list type";
    return failure(ErrorCode::Malformed, message);
  }
  // The nested chunks begin after the 8-byte header and the 4-byte type: a LIST at offset 12 has
  // its first chunk at 24.
  return ListBody{loadU32le(list.data.data()), list.data.tail(4).value(), list.offset + kChunkHeaderSize + 4};
}

// A strict check: it turns down cut-off sequences, stray continuation bytes, overlong forms,
// surrogates and codes above 0x10FFFF. Empty text passes. A loose check would let Latin-1 text
// through unconverted.
bool isUtf8(ByteView text) {
  const uint8_t* p = text.data();
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t c = p[i];
    size_t extra = 0;
    uint32_t lowest = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      lowest = 0x10000;
    } else {
      return false;
    }
    // The difference counts the lead byte as well, so extra has to be smaller than it. A two-byte
    // lead in the last position gives 1 >= 1 and is refused before the loop reads past the end.
    if (extra >= text.size() - i) return false;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three bytes to follow.
    uint32_t code = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3Fu);
    }
    // The lower bound catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// An INFO text: up to its first zero byte, as UTF-8.
std::string infoText(ByteView data) {
  size_t length = 0;
  while (length < data.size() && data.data()[length] != 0) ++length;
  const ByteView text = data.clamp(0, length);
  if (isUtf8(text)) return std::string(reinterpret_cast<const char*>(text.data()), text.size());
  std::string latin1;
  // Enough for the worst case, in which each byte becomes two.
  latin1.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = text.data()[i];
    if (c < 0x80) {
      latin1.push_back(static_cast<char>(c));
    } else {
      // Splits the eight bits into two and six: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
      // 0xA9.
      latin1.push_back(static_cast<char>(0xC0 | (c >> 6)));
      latin1.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return latin1;
}

// Title and author, as far as the list is sound.
void readInfo(const ListBody& info, AniFile& file) {
  ChunkWalk walk(info.chunks, info.chunksOffset, "LIST 'INFO'");
  for (;;) {
    auto chunk = walk.next();
    // A broken chunk and the end of the list both stop the loop; texts found before that point
    // stay set.
    if (!chunk || !*chunk) return;
    const Chunk& c = **chunk;
    // The first title and the first author win. Repeats are ignored here, while a repeated anih,
    // rate or seq chunk is an error.
    if (c.id == kInfoTitleId && !file.title) file.title = infoText(c.data);
    if (c.id == kInfoAuthorId && !file.author) file.author = infoText(c.data);
  }
}

// The chunks of the RIFF form that the file is read from.
struct TopChunks {
  std::optional<Chunk> header;
  std::optional<Chunk> rate;
  std::optional<Chunk> sequence;
  std::optional<ListBody> frames;
  std::optional<ListBody> info;
};

Error secondChunk(const Chunk& chunk) {
  std::string message = "a second ";
  message += chunkAt(chunk.id, chunk.offset);
  return failure(ErrorCode::Malformed, message);
}

// Accepts the chunks in whatever order they come and does not mind a missing one: the functions
// that need a chunk report its absence.
Result<TopChunks> walkForm(ByteView form, uint64_t formOffset) {
  TopChunks top;
  ChunkWalk walk(form, formOffset, "the file", ErrorCode::Truncated);
  for (;;) {
    auto next = walk.next();
    if (!next) return next.error();
    if (!*next) return top;
    const Chunk& chunk = **next;
    // Points at the slot for this id, so one duplicate test serves all three chunks; it stays null
    // for other ids.
    std::optional<Chunk>* single = nullptr;
    if (chunk.id == kAniHeaderId) single = &top.header;
    if (chunk.id == kAniRateId) single = &top.rate;
    if (chunk.id == kAniSequenceId) single = &top.sequence;
    if (single != nullptr) {
      if (*single) return secondChunk(chunk);
      *single = chunk;
      continue;
    }
    if (chunk.id != kListId) continue;
    auto list = listBody(chunk);
    if (!list) return list.error();
    if (list->type == kFrameListType) {
      if (top.frames) {
        std::string message = "a second LIST 'fram' at ";
        message += hexOffset(chunk.offset);
        return failure(ErrorCode::Malformed, message);
      }
      top.frames = *list;
    } else if (list->type == kInfoListType && !top.info) {
      // Reached only for the first INFO list; later ones and lists of other types are passed over
      // without an error.
      top.info = *list;
    }
  }
}

Result<ANIHEADER> readHeader(const std::optional<Chunk>& chunk) {
  if (!chunk) return failure(ErrorCode::Malformed, "no anih chunk");
  // Only a shorter chunk is refused. In a longer one the bytes after the first 36 are ignored.
  if (chunk->data.size() < kAniHeaderSize) {
    std::string message = chunkAt(kAniHeaderId, chunk->offset);
    message += ": ";
    message += std::to_string(chunk->data.size());
    message += " bytes, the header needs 36";
    return failure(ErrorCode::Truncated, message);
  }
  ByteReader reader(chunk->data);
  ANIHEADER header = parseAniHeader(reader).value();
  if ((header.bfAttributes & kAniFlagIcon) == 0)
    return failure(ErrorCode::Unsupported, "frames stored as raw bitmaps (flag AF_ICON unset) are not read");
  if (header.nFrames == 0) return failure(ErrorCode::Malformed, "the anih header counts no frames");
  if (header.nSteps == 0) return failure(ErrorCode::Malformed, "the anih header counts no steps");
  // These caps hold before memory is reserved from either count, and they keep later products
  // small: 4 * 65535 is 262140.
  if (header.nFrames > kMaxAniFrames || header.nSteps > kMaxAniSteps) {
    std::string message = "the anih header counts ";
    message += std::to_string(header.nFrames);
    message += " frames and ";
    message += std::to_string(header.nSteps);
    message += " steps, at most ";
    message += std::to_string(kMaxAniFrames);
    message += " of each are read";
    return failure(ErrorCode::OverLimit, message);
  }
  return header;
}

// On success there are exactly count views, in list order, so a step's frame number can be checked
// against the header's count alone.
Result<std::vector<ByteView>> readFrames(const std::optional<ListBody>& list, uint32_t count) {
  if (!list) return failure(ErrorCode::Malformed, "no LIST 'fram' of frames");
  // Every frame takes a chunk header at least: no more room is reserved than the list can fill.
  if (uint64_t{count} * kChunkHeaderSize > list->chunks.size()) {
    // With 10 frames counted, a list of 79 bytes ends here, since the chunk headers alone take 80.
    std::string message = "the anih header counts ";
    message += std::to_string(count);
    message += " frames, LIST 'fram' of ";
    message += std::to_string(list->chunks.size());
    message += " bytes has no room for them";
    return failure(ErrorCode::Malformed, message);
  }
  std::vector<ByteView> frames;
  frames.reserve(count);
  ChunkWalk walk(list->chunks, list->chunksOffset, "LIST 'fram'");
  // Stops as soon as the count is reached, so whatever follows the last counted frame is not
  // walked.
  while (frames.size() < count) {
    auto next = walk.next();
    if (!next) return next.error();
    if (!*next) break;
    const Chunk& chunk = **next;
    // Chunks with other ids may stand between the frames; they take no frame number.
    if (chunk.id != kAniFrameId) continue;
    if (!isIconOrCursorDirectory(chunk.data)) {
      std::string message = "frame ";
      message += std::to_string(frames.size());
      message += " (";
      message += chunkAt(chunk.id, chunk.offset);
      message += ") is not an icon or cursor file";
      return failure(ErrorCode::Malformed, message);
    }
    frames.push_back(chunk.data);
  }
  if (frames.size() < count) {
    std::string message = "the anih header counts ";
    message += std::to_string(count);
    message += " frames, LIST 'fram' holds ";
    message += std::to_string(frames.size());
    return failure(ErrorCode::Malformed, message);
  }
  return frames;
}

// The 32-bit values of a rate or seq chunk, one per step.
Result<ByteView> perStepValues(const Chunk& chunk, uint32_t steps) {
  // Whole values are counted by division, so a trailing fragment is no value: 11 bytes hold 2.
  if (chunk.data.size() / 4 < steps) {
    std::string message = chunkAt(chunk.id, chunk.offset);
    message += ": ";
    message += std::to_string(chunk.data.size() / 4);
    message += " values for ";
    message += std::to_string(steps);
    message += " steps";
    return failure(ErrorCode::Malformed, message);
  }
  // Drops surplus values, leaving the exact range that readSteps indexes without further checks.
  return chunk.data.clamp(0, uint64_t{steps} * 4);
}

Result<std::vector<AniStep>> readSteps(const ANIHEADER& header, const TopChunks& top) {
  // Every count is checked against its chunk before the steps are allocated.
  std::optional<ByteView> order;
  // A seq chunk is used whenever it is present, whatever the flags say; the flag is looked at only
  // when the chunk is absent.
  if (top.sequence) {
    auto values = perStepValues(*top.sequence, header.nSteps);
    if (!values) return values.error();
    order = *values;
  } else if ((header.bfAttributes & kAniFlagSequence) != 0) {
    return failure(ErrorCode::Malformed, "the anih flags announce a seq chunk, the file has none");
  } else if (header.nSteps > header.nFrames) {
    // Without a seq chunk step i shows frame i, so 5 steps over 3 frames would ask for frames 3
    // and 4.
    std::string message = "the anih header counts ";
    message += std::to_string(header.nSteps);
    message += " steps over ";
    message += std::to_string(header.nFrames);
    message += " frames, and no seq chunk orders them";
    return failure(ErrorCode::OutOfRange, message);
  }
  std::optional<ByteView> rates;
  if (top.rate) {
    auto values = perStepValues(*top.rate, header.nSteps);
    if (!values) return values.error();
    rates = *values;
  }

  std::vector<AniStep> steps(header.nSteps);
  for (uint32_t i = 0; i < header.nSteps; ++i) {
    steps[i].frame = order ? loadU32le(order->data() + 4 * size_t{i}) : i;
    steps[i].rate = rates ? loadU32le(rates->data() + 4 * size_t{i}) : header.iDispRate;
    // Can be true only with a seq chunk, because without one i < nSteps <= nFrames. That is why
    // the message may name the chunk.
    if (steps[i].frame >= header.nFrames) {
      std::string message = "step ";
      message += std::to_string(i);
      message += " of the seq chunk shows frame ";
      message += std::to_string(steps[i].frame);
      message += " of ";
      message += std::to_string(header.nFrames);
      return failure(ErrorCode::OutOfRange, message);
    }
  }
  return steps;
}

}  // namespace

Result<AniFile> decodeAniFile(ByteView bytes) {
  ByteReader reader(bytes);
  // Twelve bytes cover the id, the size and the form type, so both value() calls below have their
  // data.
  if (bytes.size() < kListHeaderSize) return failure(ErrorCode::Truncated, "too short for a RIFF header");
  const RiffChunkHeader riff = parseRiffChunkHeader(reader).value();
  const uint32_t form = reader.u32le().value();
  if (riff.id != kRiffId) return failure(ErrorCode::Malformed, "not a RIFF file");
  if (form != kAconForm) {
    std::string message = "a RIFF file of form ";
    message += fourCcText(form);
    message += ", not an animated cursor";
    return failure(ErrorCode::Unsupported, message);
  }
  // The RIFF size includes the form type. A smaller size would wrap around in the unsigned
  // riff.size - 4 below.
  if (riff.size < 4) return failure(ErrorCode::Malformed, "the RIFF chunk is too small for its form type");

  // A RIFF size of 100 gives a walk over 96 bytes from offset 12; bytes after the RIFF chunk are
  // left out.
  auto top = walkForm(bytes.clamp(kListHeaderSize, riff.size - 4), kListHeaderSize);
  if (!top) return top.error();
  AniFile file;
  auto header = readHeader(top->header);
  if (!header) return header.error();
  file.header = *header;
  auto frames = readFrames(top->frames, file.header.nFrames);
  if (!frames) return frames.error();
  file.frames = std::move(*frames);
  auto steps = readSteps(file.header, *top);
  if (!steps) return steps.error();
  file.steps = std::move(*steps);
  if (top->info) readInfo(*top->info, file);
  return file;
}

}  // namespace glyph
