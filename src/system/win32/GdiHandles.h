// The platform's handles behind the drawing layer's objects, for the parts
// of the Windows backend that draw into the platform's own windows.
#pragma once

namespace corvane {
class CDC;
struct IconImage;
}  // namespace corvane

namespace corvane::win32 {

// The memory device context (HDC) of a raster CDC (CreateRasterDC), whose
// selected bitmap is the image; null for any other CDC.
void* RasterDeviceContext(CDC* dc);
// The platform's icon (HICON) of an icon image, made from its pixels when
// it did not come from the platform; it lives as long as the image.  Null
// for an image without pixels.
void* IconHandle(const IconImage& icon);

}  // namespace corvane::win32
