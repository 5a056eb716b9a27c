// An icon file or a Windows program, possibly damaged, read by the icon
// reader: the count of icons, then the large and small icon of each index
// (the first ones and the last), and each icon drawn on the recording
// surface.  Checks: the count from the file is the count from its bytes;
// an extraction answers how many icons it filled, each a well-formed image
// no larger than the reader allows; the file and the bytes give the same
// pixels; an icon is drawn once, at the size asked for or its own.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/FuzzSupport.h"
#include "system/gdi/Dc.h"
#include "system/gdi/Icon.h"
#include "system/gdi/RecordingSurface.h"

using namespace corvane;

namespace {

// Icons extracted from one input: the first ones and the last.  A program
// may hold thousands of icon groups; reading each of them would only repeat
// the same paths at the cost of the whole file each time.
constexpr std::size_t kFirstIndices = 6;

void CheckImage(const IconImage* icon) {
  FUZZ_CHECK(icon != nullptr);
  FUZZ_CHECK(icon->width > 0 && icon->height > 0 && icon->width <= 1024 && icon->height <= 1024);
  FUZZ_CHECK(icon->pixels.size() == static_cast<std::size_t>(icon->width) * icon->height);
}

void CheckDraw(HICON icon) {
  auto log = std::make_shared<RecordingLog>();
  std::unique_ptr<CDC> dc = CreateRecordingDC(log, 64, 64);
  FUZZ_CHECK(DrawIconEx(dc.get(), 4, 6, icon, 32, 24, 0, nullptr, DI_NORMAL));
  FUZZ_CHECK(DrawIconEx(dc.get(), -3, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
  const auto drawn = log->Of(DrawCall::Op::DrawIcon);
  FUZZ_CHECK(drawn.size() == 2);
  FUZZ_CHECK(drawn[0]->rect == CRect(4, 6, 36, 30));
  FUZZ_CHECK(drawn[1]->rect == CRect(-3, 2, -3 + icon->width, 2 + icon->height));
  FUZZ_CHECK(drawn[1]->imageSize == CSize(icon->width, icon->height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string path = fuzz::ScratchFile("input.ico");
  fuzz::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(bytes), size));

  const UINT count = ExtractIconExA(path.c_str(), -1, nullptr, nullptr, 0);
  FUZZ_CHECK(count == CountIconsInData(bytes, size));
  FUZZ_CHECK(ExtractIconExA(path.c_str(), -2, nullptr, nullptr, 1) == 0);

  std::vector<UINT> indices;
  for (UINT i = 0; i < count && i < kFirstIndices; ++i) indices.push_back(i);
  if (count > kFirstIndices) indices.push_back(count - 1);
  indices.push_back(count);  // one past the last: nothing to extract

  for (UINT index : indices) {
    HICON large = nullptr, small = nullptr;
    const UINT got = ExtractIconExA(path.c_str(), static_cast<int>(index), &large, &small, 1);
    FUZZ_CHECK(got <= 1);
    if (index >= count) FUZZ_CHECK(got == 0);
    if (got == 0) {
      FUZZ_CHECK(large == nullptr && small == nullptr);
      continue;
    }
    CheckImage(large);
    CheckImage(small);
    // The file and its bytes decode alike.
    IconImage big, little;
    FUZZ_CHECK(DecodeIconFromData(bytes, size, index, &big, &little));
    FUZZ_CHECK(big.width == large->width && big.height == large->height && big.pixels == large->pixels);
    FUZZ_CHECK(little.width == small->width && little.pixels == small->pixels);
    CheckDraw(large);
    CheckDraw(small);
    DestroyIcon(large);
    DestroyIcon(small);
  }

  // Several icons at once, only the large ones: the answer counts the
  // filled slots, which are the first ones.
  HICON several[3] = {nullptr, nullptr, nullptr};
  const UINT got = ExtractIconExA(path.c_str(), 0, several, nullptr, 3);
  FUZZ_CHECK(got <= std::min<UINT>(3, count));
  for (UINT i = 0; i < 3; ++i) {
    FUZZ_CHECK((several[i] != nullptr) == (i < got));
    if (several[i]) CheckImage(several[i]);
    DestroyIcon(several[i]);
  }
  return 0;
}
