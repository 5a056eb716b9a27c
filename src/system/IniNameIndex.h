// An open-addressing hash index from names (a profile document's sections,
// or one section's keys) to the number of what they name; the names
// themselves stay in the document's text.  Names compare without ASCII
// letter case; their hash must too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "system/AsciiCase.h"

namespace corvane {

class IniNameIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The number stored under name, or kNone; nameOf(number) gives the name
  // stored with a number.
  template <typename NameFn>
  std::uint32_t Find(std::string_view name, std::uint32_t hash, NameFn nameOf) const {
    if (m_slots.empty()) return kNone;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = SlotOf(hash);; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.number == kNone) return kNone;
      if (slot.hash == hash && AsciiEqualsNoCase(nameOf(slot.number), name)) return slot.number;
    }
  }
  // Adds a number whose name is not in the index yet.
  void Insert(std::uint32_t hash, std::uint32_t number);

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = kNone;
  };
  std::size_t SlotOf(std::uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_shift; }
  void Grow();
  std::vector<Slot> m_slots;  // a power of two, at most half full
  unsigned m_shift = 32;      // 32 - log2(slots)
  std::size_t m_count = 0;
};

}  // namespace corvane
