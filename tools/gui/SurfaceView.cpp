/*
 * Shows a document's surface in a GTK drawing area. On each draw, a frame with the tablet's
 * proportions is fitted into the widget. The library's drawing is rendered into an offscreen cairo
 * image only when that image is stale, then painted back at the widget's scale. The selected key's
 * outline and the hovered key's highlight are painted over it. Pointer events map widget points
 * through the frame to keys, keep the hovered index, and call the owner's onSelect, onActivate and
 * tooltip callbacks. SetDocument and Changed only mark the image stale; the actual work waits for
 * the next draw signal.
 */
#include "SurfaceView.h"

#include <algorithm>
#include <cmath>

#include "Documents.h"
#include "corvane/CairoDC.h"
#include "corvane/Corvane.h"

namespace corvane::gui {

namespace {

// Pixels kept free on every side of the widget around the frame, so a widget narrower or shorter
// than 24 pixels gets no frame.
constexpr int kMargin = 12;

}  // namespace

SurfaceView::SurfaceView() {
  m_area = gtk_drawing_area_new();
  gtk_widget_set_name(m_area, "gui-surface");
  gtk_widget_set_can_focus(m_area, TRUE);
  gtk_widget_set_size_request(m_area, 320, 240);
  gtk_widget_add_events(m_area, GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_BUTTON_PRESS_MASK);
  gtk_widget_set_has_tooltip(m_area, TRUE);
  g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(m_area, "query-tooltip", G_CALLBACK(OnTooltip), this);
  // Sinks the floating reference so the area outlives removal from any container until the
  // destructor drops it.
  g_object_ref_sink(m_area);
}

SurfaceView::~SurfaceView() {
  DropImage();
  g_object_unref(m_area);
}

void SurfaceView::DropImage() {
  // The drawing context is deleted before the image it draws into is destroyed.
  CorvaneDeleteDC(m_dc);
  m_dc = nullptr;
  if (m_image) cairo_surface_destroy(m_image);
  m_image = nullptr;
}

void SurfaceView::SetDocument(SurfaceDocument* document) {
  m_document = document;
  // Clearing the drawn size keeps Render from renewing the new document's surface on its first
  // draw.
  m_drawnWidth = m_drawnHeight = 0;
  m_hovered = -1;
  Changed();
}

void SurfaceView::Changed() {
  m_stale = true;
  gtk_widget_queue_draw(m_area);
}

void SurfaceView::Layout(int width, int height) {
  m_frame = corvane::CRect();
  void* surface = m_document ? m_document->Surface() : nullptr;
  if (!surface) return;
  const corvane::CRect tablet = ACTGetContainerRect(surface);
  // Worked example: a 344x264 widget gives 320x240 of room. A 200x100 tablet scales by min(1.6,
  // 2.4) = 1.6 to a 320x160 frame at left 12, top 52.
  const int roomX = width - 2 * kMargin, roomY = height - 2 * kMargin;
  if (tablet.Width() <= 0 || tablet.Height() <= 0 || roomX <= 0 || roomY <= 0) return;
  // The tablet's proportions, as large as the widget allows, in the middle.
  const double scale = std::min(static_cast<double>(roomX) / tablet.Width(), static_cast<double>(roomY) / tablet.Height());
  const int w = std::max(1, static_cast<int>(std::lround(tablet.Width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(tablet.Height() * scale)));
  const int left = (width - w) / 2, top = (height - h) / 2;
  m_frame = corvane::CRect(left, top, left + w, top + h);
}

void SurfaceView::Render() {
  void* surface = m_document ? m_document->Surface() : nullptr;
  // The image is sized in device pixels, so a 320x160 frame at scale factor 2 needs a 640x320
  // image.
  const int w = m_frame.Width() * m_scale, h = m_frame.Height() * m_scale;
  if (!surface || w <= 0 || h <= 0) {
    DropImage();
    return;
  }
  // The image and its context are rebuilt only on a size change. The context's 96-times-scale
  // resolution makes the library draw at device-pixel density.
  if (!m_image || cairo_image_surface_get_width(m_image) != w || cairo_image_surface_get_height(m_image) != h) {
    DropImage();
    m_image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    m_dc = CorvaneCreateCairoDC(m_image, 96 * m_scale, 96 * m_scale);
  }
  // When no context could be made, m_stale stays true, so the next draw tries again.
  if (!m_dc) return;
  // The library keeps the background it rendered for the first size it
  // drew at: at another size the surface is made afresh first.
  if (m_drawnWidth && (m_drawnWidth != w || m_drawnHeight != h)) {
    // Surface() is read again after Renew because the old surface may have been replaced.
    m_document->Renew();
    surface = m_document->Surface();
    if (onRenewed) onRenewed();
  }
  corvane::CRect d(0, 0, w, h);
  ACTOnDraw(surface, m_dc, &d, 0);
  cairo_surface_flush(m_image);
  m_drawnWidth = w;
  m_drawnHeight = h;
  m_stale = false;
}

corvane::CRect SurfaceView::KeyRect(int index) const {
  void* surface = m_document ? m_document->Surface() : nullptr;
  if (!surface || index < 0 || index >= static_cast<int>(m_document->Shapes().size())) return corvane::CRect();
  const CellShape& shape = m_document->Shapes()[static_cast<std::size_t>(index)];
  // Direction 0 maps the key's tablet rectangle into the frame; KeyAt uses direction 1 for the
  // reverse. Normalizing keeps left at most right even if the mapping flips an axis.
  corvane::tagRECT tablet{shape.left, shape.top, shape.right, shape.bottom};
  corvane::tagRECT frame = m_frame;
  corvane::tagRECT out{};
  ACTTranslateCoordinate(surface, &out, &frame, &tablet, 0);
  corvane::CRect rect(out);
  rect.NormalizeRect();
  return rect;
}

gboolean SurfaceView::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<SurfaceView*>(data);
  const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  gtk_render_background(style, cr, 0, 0, width, height);
  // A moved or resized frame, or a new scale factor, forces a re-render even without Changed.
  const corvane::CRect previous = self->m_frame;
  const int scale = gtk_widget_get_scale_factor(widget);
  self->Layout(width, height);
  if (self->m_frame != previous || scale != self->m_scale) self->m_stale = true;
  self->m_scale = scale;
  void* surface = self->m_document ? self->m_document->Surface() : nullptr;
  if (surface && ACTGetCount(surface) > 0 && !self->m_frame.IsRectEmpty()) {
    if (self->m_stale) self->Render();
    if (self->m_image) {
      cairo_save(cr);
      cairo_translate(cr, self->m_frame.left, self->m_frame.top);
      // Undoes the device-pixel size so the image covers exactly the frame in widget pixels.
      cairo_scale(cr, 1.0 / self->m_scale, 1.0 / self->m_scale);
      cairo_set_source_surface(cr, self->m_image, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    // The selected key outlined and the key under the mouse lit, in the
    // theme's colour for a selection, over the library's drawing (which
    // marks a selected key only when it is drawn as a node).
    GdkRGBA accent{0.21, 0.52, 0.89, 1};
    // The fallback blue stays when the theme defines no such named colour.
    gtk_style_context_lookup_color(style, "theme_selected_bg_color", &accent);
    const corvane::CRect selected = self->KeyRect(ACTGetCurSel(surface));
    if (!selected.IsRectEmpty()) {
      cairo_set_source_rgba(cr, accent.red, accent.green, accent.blue, 1);
      cairo_set_line_width(cr, 2);
      // The outline sits 3 pixels outside the key so the 2-pixel stroke does not cover the key's
      // own drawing.
      cairo_rectangle(cr, selected.left - 3, selected.top - 3, selected.Width() + 6, selected.Height() + 6);
      cairo_stroke(cr);
    }
    const corvane::CRect key = self->KeyRect(self->m_hovered);
    if (!key.IsRectEmpty()) {
      cairo_set_source_rgba(cr, accent.red, accent.green, accent.blue, 0.22);
      cairo_rectangle(cr, key.left - 2, key.top - 2, key.Width() + 4, key.Height() + 4);
      cairo_fill(cr);
    }
  } else {
    // This branch is also taken when the frame is empty. With a surface present, the widget shows
    // noKeysText rather than emptyText.
    const std::string& text = surface ? self->noKeysText : self->emptyText;
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.c_str());
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    gtk_render_layout(style, cr, (width - textWidth) / 2.0, (height - textHeight) / 2.0, layout);
    g_object_unref(layout);
  }
  // Returning TRUE stops further draw handlers from painting over the surface.
  return TRUE;
}

int SurfaceView::KeyAt(double x, double y) const {
  void* surface = m_document ? m_document->Surface() : nullptr;
  // Points outside the frame return -1 without asking the library.
  if (!surface || !m_frame.PtInRect(corvane::CPoint(static_cast<int>(x), static_cast<int>(y)))) return -1;
  // The mouse position in tablet units, then the key there.
  corvane::tagRECT point{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x), static_cast<int>(y)};
  corvane::tagRECT frame = m_frame;
  corvane::tagRECT tablet{};
  ACTTranslateCoordinate(surface, &tablet, &frame, &point, 1);
  return ACTHitTestItem(surface, corvane::CPoint(tablet.left, tablet.top));
}

gboolean SurfaceView::OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  auto* self = static_cast<SurfaceView*>(data);
  const int key = self->KeyAt(event->x, event->y);
  // Redraws and tooltip queries happen only when the hovered key changes, not on every motion
  // within one key.
  if (key != self->m_hovered) {
    self->m_hovered = key;
    gtk_widget_queue_draw(widget);
    gtk_widget_trigger_tooltip_query(widget);
  }
  // FALSE lets the motion event continue to other handlers.
  return FALSE;
}

gboolean SurfaceView::OnLeave(GtkWidget* widget, GdkEventCrossing*, gpointer data) {
  auto* self = static_cast<SurfaceView*>(data);
  if (self->m_hovered != -1) {
    self->m_hovered = -1;
    gtk_widget_queue_draw(widget);
  }
  return FALSE;
}

gboolean SurfaceView::OnButton(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<SurfaceView*>(data);
  // Buttons other than the primary one propagate untouched.
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  gtk_widget_grab_focus(widget);
  const int key = self->KeyAt(event->x, event->y);
  // A click beside every key still takes focus and is consumed, but selects nothing.
  if (key < 0) return TRUE;
  // GTK delivers a plain press before a double-press event, so a double click selects the key
  // before activating it.
  if (event->type == GDK_BUTTON_PRESS && self->onSelect) self->onSelect(key);
  if (event->type == GDK_2BUTTON_PRESS && self->onActivate) self->onActivate(key);
  return TRUE;
}

gboolean SurfaceView::OnTooltip(GtkWidget*, gint x, gint y, gboolean, GtkTooltip* tooltip, gpointer data) {
  auto* self = static_cast<SurfaceView*>(data);
  const int key = self->KeyAt(x, y);
  // Returning FALSE shows no tooltip, both off the keys and when the callback gives an empty text.
  if (key < 0 || !self->tooltip) return FALSE;
  const std::string text = self->tooltip(key);
  if (text.empty()) return FALSE;
  gtk_tooltip_set_text(tooltip, text.c_str());
  return TRUE;
}

}  // namespace corvane::gui
