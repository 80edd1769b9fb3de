#pragma once
// A resource name: a number (at most 65535) or a text (UTF-8).
#include <cstdint>
#include <string>

namespace glyph {

class ResourceName {
 public:
  static ResourceName Number(uint16_t id) { return ResourceName(id, {}, true); }
  static ResourceName Text(std::string text) { return ResourceName(0, std::move(text), false); }

  bool isNumber() const { return isNumber_; }
  uint16_t number() const { return id_; }
  const std::string& text() const { return text_; }
  // "#12" for numbers, the text itself otherwise.
  std::string describe() const {
    if (!isNumber_) return text_;
    std::string out = "#";  // appended, not "#" + ...: that trips a false -Wrestrict in g++ 12 at -O3
    out += std::to_string(id_);
    return out;
  }

  friend bool operator==(const ResourceName&, const ResourceName&) = default;

 private:
  ResourceName(uint16_t id, std::string text, bool isNumber)
      : id_(id), text_(std::move(text)), isNumber_(isNumber) {}
  uint16_t id_;
  std::string text_;
  bool isNumber_;
};

}  // namespace glyph
