// The surface in the window: drawn by the library (ACTOnDraw, into a cairo
// image through corvane/CairoDC.h) at the window's size with the tablet's
// proportions, the key under the mouse outlined (the mouse position mapped
// to tablet units with ACTTranslateCoordinate and hit-tested with
// ACTHitTestItem), a click selecting a key, a double click opening it.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "corvane/Geometry.h"

namespace corvane::gui {

class SurfaceDocument;

class SurfaceView {
 public:
  SurfaceView();
  ~SurfaceView();
  SurfaceView(const SurfaceView&) = delete;
  SurfaceView& operator=(const SurfaceView&) = delete;

  GtkWidget* Widget() const { return m_area; }
  void SetDocument(SurfaceDocument* document);
  // The surface changed (its keys, their looks, the selection): drawn anew.
  void Changed();
  // Where the surface is drawn in the widget (device pixels of the widget,
  // before its scale), empty when nothing is.
  corvane::CRect Frame() const { return m_frame; }
  int Hovered() const { return m_hovered; }
  // The key at a point of the widget, -1 for none.
  int KeyAt(double x, double y) const;
  // Where key index is drawn in the widget, empty for none.
  corvane::CRect KeyArea(int index) const { return KeyRect(index); }

  std::function<void(int)> onSelect;
  std::function<void(int)> onActivate;
  // The document's surface was made afresh (SurfaceDocument::Renew).
  std::function<void()> onRenewed;
  std::function<std::string(int)> tooltip;
  // Shown when there is no surface, or one without keys.
  std::string emptyText;
  std::string noKeysText;

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing*, gpointer self);
  static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer self);
  void Layout(int width, int height);
  void Render();
  void DropImage();
  corvane::CRect KeyRect(int index) const;

  GtkWidget* m_area = nullptr;
  SurfaceDocument* m_document = nullptr;
  cairo_surface_t* m_image = nullptr;
  corvane::CDC* m_dc = nullptr;
  corvane::CRect m_frame;      // in widget pixels
  int m_scale = 1;
  bool m_stale = true;
  int m_drawnWidth = 0, m_drawnHeight = 0;  // the size the surface last drew at
  int m_hovered = -1;
};

}  // namespace corvane::gui
