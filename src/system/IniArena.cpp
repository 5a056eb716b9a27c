#include "system/IniArena.h"

#include <mutex>

namespace corvane {

namespace {

// The arena starts with small chunks (this size, then doubling) before it
// takes whole blocks.
constexpr std::size_t kFirstChunk = 1024;
// Blocks kept for later documents: up to this many (4 MiB).
constexpr std::size_t kKeptBlocks = 128;

struct KeptBlocks {
  std::mutex mutex;
  std::vector<char*> blocks;
};

KeptBlocks& TheKeptBlocks() {
  static KeptBlocks* kept = new KeptBlocks;  // never destroyed: documents may outlive static objects
  return *kept;
}

}  // namespace

IniBlock TakeIniBlock() {
  KeptBlocks& kept = TheKeptBlocks();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.blocks.empty()) {
      char* block = kept.blocks.back();
      kept.blocks.pop_back();
      return IniBlock(block);
    }
  }
  return IniBlock(new char[kIniBlockBytes]);
}

void IniBlockReturn::operator()(char* block) const {
  KeptBlocks& kept = TheKeptBlocks();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.blocks.size() < kKeptBlocks) {
      kept.blocks.push_back(block);
      return;
    }
  }
  delete[] block;
}

// Allocate when the last chunk is full: a new chunk, small while little text
// was added, then whole blocks.
char* IniTextArena::AllocateMore(std::size_t size) {
  if (size > kIniBlockBytes / 2) {
    // A long piece gets a chunk of its own; the arena goes on where it was.
    m_chunks.push_back(std::unique_ptr<char[]>(new char[size]));
    return m_chunks.back().get();
  }
  if (m_nextChunk == 0) m_nextChunk = kFirstChunk;
  while (m_nextChunk < size) m_nextChunk *= 2;
  if (m_nextChunk < kIniBlockBytes) {
    m_chunks.push_back(std::unique_ptr<char[]>(new char[m_nextChunk]));
    m_free = m_chunks.back().get();
    m_freeLeft = m_nextChunk;
    m_nextChunk *= 2;
  } else {
    m_blocks.push_back(TakeIniBlock());
    m_free = m_blocks.back().get();
    m_freeLeft = kIniBlockBytes;
  }
  char* out = m_free;
  m_free += size;
  m_freeLeft -= size;
  return out;
}

void IniTextArena::Replace(std::unique_ptr<char[]> text) {
  m_blocks.clear();
  m_chunks.clear();
  m_chunks.push_back(std::move(text));
  m_free = nullptr;
  m_freeLeft = 0;
  m_nextChunk = kIniBlockBytes;
}

}  // namespace corvane
