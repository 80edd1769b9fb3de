#pragma once
// The busy cursor over the whole application. Calls nest: the cursor goes back to normal
// at the End that matches the first Begin; an End without a Begin changes nothing.
namespace glyph {

class BusyCursor {
 public:
  void Begin();
  void End();
  int Depth() const { return depth_; }

 private:
  int depth_ = 0;
};

}  // namespace glyph
