/*
 * An open-addressed table of hash-to-number slots, where kNone marks an empty slot; lookups probe
 * linearly, and the table stays at most half full by doubling and reinserting every entry.
 */
#include "system/IniNameIndex.h"

#include <utility>

namespace corvane {

void IniNameIndex::Insert(uint32_t hash, uint32_t number) {
  // Growing first leaves an empty slot, so the probe below always ends.
  if ((m_count + 1) * 2 > m_slots.size()) Grow();
  const size_t mask = m_slots.size() - 1;
  size_t i = SlotOf(hash);
  while (m_slots[i].number != kNone) i = (i + 1) & mask;
  m_slots[i] = Slot{hash, number};
  ++m_count;
}

void IniNameIndex::Reserve(size_t count) {
  size_t size = m_slots.empty() ? 32 : m_slots.size();
  while (count * 2 > size) size *= 2;
  if (size > m_slots.size()) Grow(size);
}

void IniNameIndex::Grow(size_t size) {
  std::vector<Slot> old = std::move(m_slots);
  if (size == 0) size = old.empty() ? 32 : old.size() * 2;
  m_slots.assign(size, Slot{});
  m_shift = 32;
  // m_shift becomes 32 minus log2 of the size, which is 27 for 32 slots.
  for (size_t size = m_slots.size(); size > 1; size >>= 1) --m_shift;
  const size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == kNone) continue;
    size_t i = SlotOf(slot.hash);
    while (m_slots[i].number != kNone) i = (i + 1) & mask;
    m_slots[i] = slot;
  }
}

}  // namespace corvane
