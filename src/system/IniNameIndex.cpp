#include "system/IniNameIndex.h"

namespace corvane {

void IniNameIndex::Insert(std::uint32_t hash, std::uint32_t number) {
  if ((m_count + 1) * 2 > m_slots.size()) Grow();
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = SlotOf(hash);
  while (m_slots[i].number != kNone) i = (i + 1) & mask;
  m_slots[i] = Slot{hash, number};
  ++m_count;
}

void IniNameIndex::Grow() {
  std::vector<Slot> old = std::move(m_slots);
  m_slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
  m_shift = 32;
  for (std::size_t size = m_slots.size(); size > 1; size >>= 1) --m_shift;
  const std::size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == kNone) continue;
    std::size_t i = SlotOf(slot.hash);
    while (m_slots[i].number != kNone) i = (i + 1) & mask;
    m_slots[i] = slot;
  }
}

}  // namespace corvane
