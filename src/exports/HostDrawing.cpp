// The Linux host's drawing surfaces for ACTOnDraw (corvane/CairoDC.h): a
// raster CDC over the host's cairo image surface.  Windows hosts make their
// CDC with MFC.
#if !defined(_WIN32)

#include "corvane/CairoDC.h"

#include "system/posix/RasterPixels.h"

corvane::CDC* CorvaneCreateCairoDC(cairo_surface_t* image, int dpiX, int dpiY) {
  return corvane::CreateRasterDCOver(image, dpiX, dpiY).release();
}

void CorvaneDeleteDC(corvane::CDC* dc) { delete dc; }

#endif
