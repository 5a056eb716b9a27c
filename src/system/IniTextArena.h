// Memory of a profile document: blocks of 32 KiB, taken from and given back
// to the blocks that dropped documents left (loading a collection of
// templates makes and drops many documents), and the arena of the text of
// the lines a document adds.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace corvane {

struct IniBlockReturn {
  void operator()(char* block) const;
};
using IniBlock = std::unique_ptr<char[], IniBlockReturn>;
constexpr std::size_t kIniBlockBytes = 32 * 1024;
IniBlock TakeIniBlock();

// Text that lives as long as the document: small chunks while it has added
// little, then whole blocks; a long line gets a chunk of its own.
class IniTextArena {
 public:
  char* Allocate(std::size_t size) {
    if (size > m_freeLeft) return AllocateMore(size);
    char* out = m_free;
    m_free += size;
    m_freeLeft -= size;
    return out;
  }
  // Drops every chunk and keeps text instead (the document's lines copied
  // into one chunk); later text goes into whole blocks.
  void Replace(std::unique_ptr<char[]> text);

 private:
  char* AllocateMore(std::size_t size);

  std::vector<IniBlock> m_blocks;
  std::vector<std::unique_ptr<char[]>> m_chunks;  // the small first chunks, and lines longer than a block
  char* m_free = nullptr;                         // the unused end of the last chunk
  std::size_t m_freeLeft = 0;
  std::size_t m_nextChunk = 0;                    // the size of the next small chunk
};

}  // namespace corvane
