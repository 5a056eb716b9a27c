// The memory of the INI documents.  Blocks of kIniBlockBytes hold a
// document's lines and most of the text its writes add; the blocks of a
// document that is dropped are kept for the next one (up to a few
// megabytes): memory the process touched once costs nothing to use again,
// while fresh pages cost a page fault each.  The text that writes add goes
// into an arena of chunks that never move.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace corvane {

constexpr std::size_t kIniBlockBytes = 32 * 1024;

// A block of kIniBlockBytes, given back to the kept blocks when it is
// dropped.
struct IniBlockReturn {
  void operator()(char* block) const;
};
using IniBlock = std::unique_ptr<char[], IniBlockReturn>;
// A kept block, or a new one.
IniBlock TakeIniBlock();

// Text that never moves once allocated: small chunks (1 KiB, then doubling)
// while little text was added, then whole blocks; a piece longer than half a
// block gets a chunk of its own.
class IniTextArena {
 public:
  char* Allocate(std::size_t size) {
    if (size > m_freeLeft) return AllocateMore(size);
    char* out = m_free;
    m_free += size;
    m_freeLeft -= size;
    return out;
  }
  // Drops all the arena's text for text, a chunk of its own (a document's
  // lines copied together); what is allocated next takes whole blocks.
  void Replace(std::unique_ptr<char[]> text);

 private:
  char* AllocateMore(std::size_t size);

  std::vector<IniBlock> m_blocks;
  std::vector<std::unique_ptr<char[]>> m_chunks;  // the small first chunks, and long pieces
  char* m_free = nullptr;                         // the unused end of the last chunk
  std::size_t m_freeLeft = 0;
  std::size_t m_nextChunk = 0;                    // the size of the next small chunk
};

}  // namespace corvane
