// An open-addressing hash index from names to numbers, for the INI
// documents' sections and for the keys of a large section: the index keeps
// only each name's hash and number, the names themselves stay in the
// document's text, and names compare without ASCII letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "system/AsciiCase.h"

namespace corvane {

class IniNameIndex {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // The number stored under name, or kNone; nameOf(number) gives the name
  // stored with a number.
  template <typename NameFn>
  uint32_t Find(std::string_view name, uint32_t hash, NameFn nameOf) const {
    if (m_slots.empty()) return kNone;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = SlotOf(hash);; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.number == kNone) return kNone;
      if (slot.hash == hash && AsciiEqualsNoCase(nameOf(slot.number), name)) return slot.number;
    }
  }
  // Adds a number whose name is not in the index yet.
  void Insert(uint32_t hash, uint32_t number);
  // Makes room for count names at once.
  void Reserve(size_t count);

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t number = kNone;
  };
  size_t SlotOf(uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_shift; }
  void Grow(size_t size = 0);  // (0: twice the slots)
  std::vector<Slot> m_slots;   // a power of two, at most half full
  unsigned m_shift = 32;       // 32 - log2(slots)
  size_t m_count = 0;
};

}  // namespace corvane
