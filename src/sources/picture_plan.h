#pragma once
// How a reader loads the pictures of one file: it walks the file once into a plan of the
// pictures it will make (which entries, which bytes, what each costs against the budget,
// which entries share a picture), and its load then makes the handles and lists from that
// plan, in order. Before that, a plan may pick the pictures that fit in some room and decode
// them ahead, on all threads (for a batch, several files side by side); the load takes each
// where it would decode it, so that handles, lists, the budget and every note come out as
// decoding one by one gives them.
#include <cstdint>
#include <new>

namespace glyph {

class PicturePlan {
 public:
  virtual ~PicturePlan() = default;

  // Picks, in the order the load will take them, the planned pictures that fit in room,
  // which shrinks by their decoded bytes. False when some picture did not fit.
  virtual bool PickAhead(uint64_t& room) = 0;
  // Decodes what was picked, on all threads when it is worth it.
  virtual void DecodeAhead() = 0;
  // Drops what was picked and decoded: the load decodes every picture itself.
  virtual void ForgetAhead() = 0;

 protected:
  PicturePlan() = default;
  PicturePlan(const PicturePlan&) = default;
  PicturePlan(PicturePlan&&) = default;
  PicturePlan& operator=(const PicturePlan&) = default;
  PicturePlan& operator=(PicturePlan&&) = default;
};

// Decodes ahead what of plan fits in room. Only a shortcut: when memory runs out on the way,
// what was decoded is dropped and the load decodes what it needs.
inline void DecodeAheadWithin(PicturePlan& plan, uint64_t room) {
  try {
    plan.PickAhead(room);
    plan.DecodeAhead();
  } catch (const std::bad_alloc&) {
    plan.ForgetAhead();
  }
}

}  // namespace glyph
