// The global memory blocks of a desktop without the platform's own
// (GlobalAlloc and its kin): zeroed heap blocks with a lock count, that the
// clipboard takes over when data is put on it.  Thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "system/Desktop.h"

namespace corvane {

class GlobalMemoryTable {
 public:
  // A new zeroed block (GMEM_ZEROINIT or not); null when there is no memory
  // for it.
  HGLOBAL Alloc(SIZE_T bytes);
  // The block's bytes, null for a block that is not there or is empty.
  LPVOID Lock(HGLOBAL memory);
  // TRUE while the block stays locked, FALSE once it is not (or for a block
  // that is not there).
  BOOL Unlock(HGLOBAL memory);
  // Null when freed, the handle itself when it is not a block of this table.
  HGLOBAL Free(HGLOBAL memory);
  // The text of the block, up to its first zero byte; none for a block that
  // is not there.
  std::optional<std::string> Text(HGLOBAL memory) const;
  // Takes the block out of the table, as the clipboard does when it accepts
  // data: answers its text (up to the first zero), none when not there.
  std::optional<std::string> Take(HGLOBAL memory);
  // Blocks allocated and neither freed nor taken.
  std::size_t Live() const;

 private:
  struct Block {
    std::vector<char> bytes;
    int locks = 0;
  };
  mutable std::mutex m_mutex;
  std::unordered_map<HGLOBAL, std::unique_ptr<Block>> m_blocks;
};

// The machine's local time, as GetLocalTime gives it.
void ReadClockLocalTime(SYSTEMTIME& time);

}  // namespace corvane
