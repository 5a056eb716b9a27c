// Bitmap blocks read from bytes, freed with the test.
#pragma once

#include <memory>
#include <vector>

#include "surface/BitmapUtils.h"

namespace corvane::test {

struct BitmapBlockRelease {
  void operator()(BitmapBlock* block) const { FreeBitmapBlock(block); }
};
using Block = std::unique_ptr<BitmapBlock, BitmapBlockRelease>;

inline Block Read(const std::vector<BYTE>& bytes) { return Block(ReadBmpFromMemory(bytes.data(), bytes.size())); }

}  // namespace corvane::test
