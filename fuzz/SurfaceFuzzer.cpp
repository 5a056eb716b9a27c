// A surface file (".tmt"), possibly damaged, read through the exported
// functions, then drawn on the recording surface (in a window, again from
// its background cache, and once as a preview), hit-tested and mapped
// between its tablet frame and a device rectangle.  A background bitmap
// ("paper.bmp"), an icon file ("key.ico") and a program with icons
// ("keys.exe") lie beside the file, so its references to them resolve; the
// file may also name itself or anything else.  Checks: a surface without
// cells draws nothing; the drawing gives the surface back its state; a
// second window drawing only copies the cache; a clone draws the same; the
// tablet frame maps onto the device rectangle and back; the centre of a
// cell's label hits that cell or an earlier one; the surface written, read
// again and written again gives the same bytes.
#include <filesystem>
#include <memory>
#include <string>

#include "corvane/Corvane.h"
#include "support/FuzzSupport.h"
#include "surface/Surface.h"
#include "system/AtomicFile.h"
#include "system/ProfileStore.h"
#include "system/gdi/RecordingSurface.h"

using namespace corvane;

namespace {

void PlaceBesideFiles() {
  namespace fs = std::filesystem;
  const fs::path corpus(CORVANE_FUZZ_CORPUS_DIR);
  const fs::path scratch(fuzz::ScratchDir());
  const auto copy = [&](const char* from, const char* to) {
    fs::copy_file(corpus / from, scratch / to, fs::copy_options::overwrite_existing);
  };
  copy("bmp/seed-info-24bit-192dpi", "paper.bmp");
  copy("icon/seed-ico-png-and-bmp", "key.ico");
  copy("icon/seed-pe32-two-groups", "keys.exe");
}

std::string WriteSurface(void* surface, const std::string& path) {
  std::remove(path.c_str());
  ProfileStore::Reset();
  ACTWriteContainer(surface, path.c_str());
  std::string content;
  ReadWholeFile(path, content);
  return content;
}

struct Drawing {
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  std::unique_ptr<CDC> dc = CreateRecordingDC(log, 400, 300);
};

bool SameCalls(const RecordingLog& a, const RecordingLog& b) {
  if (a.calls.size() != b.calls.size()) return false;
  for (std::size_t i = 0; i < a.calls.size(); ++i) {
    const DrawCall& x = a.calls[i];
    const DrawCall& y = b.calls[i];
    if (x.op != y.op || x.rect != y.rect || x.source != y.source || x.text != y.text || x.imageSize != y.imageSize)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool placed = (PlaceBesideFiles(), true);
  (void)placed;
  static const std::string input = fuzz::ScratchFile("input.tmt");
  static const std::string first = fuzz::ScratchFile("first.tmt");
  static const std::string second = fuzz::ScratchFile("second.tmt");
  ProfileStore::Reset();
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(bytes), size));

  void* handle = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  FUZZ_CHECK(handle != nullptr);
  FUZZ_CHECK(ACTReadContainer(handle, input.c_str()) == 1);
  const int count = ACTGetCount(handle);
  FUZZ_CHECK(count >= 0 && count <= kSurfaceCellSlots);
  const CRect frame = ACTGetContainerRect(handle);
  FUZZ_CHECK(frame.Width() > 0 && frame.Height() > 0);
  const CSize dpi = ACTGetContainerDPI(handle);
  FUZZ_CHECK(dpi.cx == dpi.cy);

  CRect dest(10, 10, 330, 250);
  {
    Drawing window;
    const DcState before = window.dc->State();
    ACTOnDraw(handle, window.dc.get(), &dest, 0);
    const DcState& after = window.dc->State();
    FUZZ_CHECK(!after.clip.has_value() && after.brush == before.brush && after.pen == before.pen &&
               after.font == before.font && after.bkMode == before.bkMode && after.textColor == before.textColor);
    if (count == 0) FUZZ_CHECK(window.log->calls.empty());
    // Drawn again in the window: the background comes from the cache.
    Drawing again;
    ACTOnDraw(handle, again.dc.get(), &dest, 0);
    FUZZ_CHECK(again.log->Of(DrawCall::Op::StretchDib).empty());

    Drawing preview;
    ACTOnDraw(handle, preview.dc.get(), &dest, 1);
    if (count == 0) FUZZ_CHECK(preview.log->calls.empty());
    void* copy = ACTClone(handle);
    FUZZ_CHECK(copy != nullptr);
    Drawing copied;
    ACTOnDraw(copy, copied.dc.get(), &dest, 1);
    FUZZ_CHECK(SameCalls(*preview.log, *copied.log));
    ACTDeleteContainer(copy);
  }

  // The tablet frame maps onto the device rectangle, and back.
  RECT out;
  ACTTranslateCoordinate(handle, &out, &dest, const_cast<CRect*>(&frame), 0);
  FUZZ_CHECK(CRect(out) == dest);
  ACTTranslateCoordinate(handle, &out, &dest, &dest, 1);
  FUZZ_CHECK(CRect(out) == frame);

  // The centre of a cell's label hits that cell, or an earlier one.
  for (int i = 0; i < count && i < 16; ++i) {
    const CRect label = ACTGetContainerRect(ACTGetSubContainer(handle, i));
    if (label.left >= label.right || label.top >= label.bottom) continue;
    const CPoint centre(static_cast<int>((1LL * label.left + label.right) / 2),
                        static_cast<int>((1LL * label.top + label.bottom) / 2));
    const int hit = ACTHitTestItem(handle, centre);
    FUZZ_CHECK(hit >= 0 && hit <= i);
  }

  const std::string written = WriteSurface(handle, first);
  void* reread = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  ProfileStore::Reset();
  FUZZ_CHECK(ACTReadContainer(reread, first.c_str()) == 1);
  FUZZ_CHECK(ACTGetCount(reread) == count);
  FUZZ_CHECK(WriteSurface(reread, second) == written);
  ACTDeleteContainer(reread);
  ACTDeleteContainer(handle);
  return 0;
}
