// PNG files read back through the Windows Imaging Component.
#include <windows.h>
#include <wincodec.h>

#include "support/PngReader.h"

namespace corvane::test {

namespace {

// Owns one COM interface pointer, filled through &p by the creating call, and releases it at scope
// end; a null pointer from a failed call is skipped.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

bool ReadPng(const std::string& path, PngPixels& out) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool ok = false;
  {
    Released<IWICImagingFactory> factory;
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICFormatConverter> converter;
    // The first call measures the UTF-8 path in wide characters including the terminator, which
    // the string leaves out: "a.png" gives 6 and a 5-character string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    GUID container{};
    UINT width = 0, height = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory.p))) &&
        SUCCEEDED(factory.p->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder.p)) &&
        SUCCEEDED(decoder.p->GetContainerFormat(&container)) && container == GUID_ContainerFormatPng &&
        SUCCEEDED(decoder.p->GetFrame(0, &frame.p)) && SUCCEEDED(factory.p->CreateFormatConverter(&converter.p)) &&
        SUCCEEDED(converter.p->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                          WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter.p->GetSize(&width, &height))) {
      out.width = static_cast<int>(width);
      out.height = static_cast<int>(height);
      out.rgb.assign(static_cast<std::size_t>(width) * height, 0);
      ok = SUCCEEDED(converter.p->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.rgb.size() * 4),
                                             reinterpret_cast<BYTE*>(out.rgb.data())));
      for (auto& p : out.rgb) p &= 0xFFFFFF;
    }
  }
  // CoInitializeEx also succeeds with S_FALSE when COM was already initialized on this thread, and
  // that call is balanced too.
  if (SUCCEEDED(com)) CoUninitialize();
  return ok;
}

}  // namespace corvane::test
