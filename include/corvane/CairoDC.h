// Drawing surfaces for ACTOnDraw on Linux.
//
// ACTOnDraw draws into a corvane::CDC, which Corvane.h only declares: on
// Windows a host makes its CDC with MFC, over a window or a bitmap.  Linux
// has no such class library for hosts, so the library exports these two
// functions beside the 38 ACT functions: a CDC over a cairo image surface of
// the host's, and its release.  The host draws the image into its window
// afterwards (a GTK host in its "draw" handler, with cairo_set_source_surface
// and cairo_paint).  Not on Windows, where MFC's CDC is the host's.
#pragma once

#include "corvane/Corvane.h"

#if !defined(_WIN32)

typedef struct _cairo_surface cairo_surface_t;

// A drawing surface over image, a cairo image surface of the format
// CAIRO_FORMAT_RGB24 (what cairo_image_surface_create makes of it, or
// cairo_image_surface_create_for_data over the host's own pixels), at most
// 32767 pixels a side and 64 Mi pixels in all, with a device scale of 1: the
// library draws in the image's pixels (a host on a screen of scale 2 makes
// its image twice as large and paints it scaled by 1/2).  dpiX and dpiY are
// what the surface reports as its pixels per inch (96 when not positive).
// The pixels are drawn as they are, not cleared first.  The CDC holds a
// reference to image until CorvaneDeleteDC.  Null for anything else.
CORVANE_API corvane::CDC* CorvaneCreateCairoDC(cairo_surface_t* image, int dpiX, int dpiY);

// Releases a CDC made by CorvaneCreateCairoDC (null does nothing).  What it
// drew stays in the image.
CORVANE_API void CorvaneDeleteDC(corvane::CDC* dc);

#endif
