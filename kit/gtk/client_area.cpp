#include "kit/gtk/client_area.h"

#include <algorithm>
#include <vector>

namespace kit::gtk {

namespace {

// Windows' frame at 100 % scale: the caption bar, and the sizing border
// (4 pixels and the 4 of padding around it) or the thin fixed border.
constexpr int kCaption = 23;
constexpr int kSizingBorder = 8;
constexpr int kFixedBorder = 3;

struct Placed {
  cairo_surface_t* picture;
  int x, y;
  Size size;    // as asked for
  Size pixels;  // the picture's own size
};

struct Area {
  Rgb background;
  Size windows_client;
  std::vector<Placed> pictures;

  ~Area() {
    for (const Placed& placed : pictures) cairo_surface_destroy(placed.picture);
  }
};

constexpr char kArea[] = "orb-client-area";

Area* AreaOf(GtkWidget* client_area) {
  return static_cast<Area*>(g_object_get_data(G_OBJECT(client_area), kArea));
}

// How long a picture that starts at `start` and is `length` long is drawn:
// on to the area's edge when it reaches the edge of Windows' client area.
int Reach(int start, int length, int windows_edge, int area_edge) {
  return start + length >= windows_edge ? std::max(length, area_edge - start) : length;
}

Size Reach(const Area& area, int x, int y, Size size, Size area_size) {
  return {Reach(x, size.width, area.windows_client.width, area_size.width),
          Reach(y, size.height, area.windows_client.height, area_size.height)};
}

gboolean DrawArea(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const Area& area = *static_cast<const Area*>(data);
  SetSource(cr, area.background);
  cairo_paint(cr);
  const Size area_size{gtk_widget_get_allocated_width(widget),
                       gtk_widget_get_allocated_height(widget)};
  for (const Placed& placed : area.pictures) {
    const Size drawn = Reach(area, placed.x, placed.y, placed.size, area_size);
    cairo_save(cr);
    cairo_translate(cr, placed.x, placed.y);
    const bool stretched = drawn != placed.pixels;
    if (stretched) {
      cairo_scale(cr, static_cast<double>(drawn.width) / placed.pixels.width,
                  static_cast<double>(drawn.height) / placed.pixels.height);
    }
    cairo_set_source_surface(cr, placed.picture, 0, 0);
    // Stretched, the edge pixels repeat rather than fade into nothing.
    if (stretched) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, placed.pixels.width, placed.pixels.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return FALSE;  // GtkFixed goes on to draw the controls
}

}  // namespace

Size WindowsClientSize(Size outer, bool title_bar, bool sizable) {
  const int border = sizable ? kSizingBorder : title_bar ? kFixedBorder : 0;
  return {std::max(0, outer.width - 2 * border),
          std::max(0, outer.height - 2 * border - (title_bar ? kCaption : 0))};
}

GtkWidget* NewClientArea(Rgb background, Size windows_client) {
  GtkWidget* fixed = gtk_fixed_new();
  Area* area = new Area{background, windows_client, {}};
  g_object_set_data_full(G_OBJECT(fixed), kArea, area,
                         [](gpointer data) { delete static_cast<Area*>(data); });
  g_signal_connect(fixed, "draw", G_CALLBACK(DrawArea), area);
  return fixed;
}

Size DrawnSize(GtkWidget* client_area, int x, int y, Size size, Size area_size) {
  const Area* area = AreaOf(client_area);
  return area != nullptr ? Reach(*area, x, y, size, area_size) : size;
}

void AddPicture(GtkWidget* client_area, GdkPixbuf* picture, int x, int y, Size size) {
  Area* area = AreaOf(client_area);
  if (area == nullptr || picture == nullptr) return;
  // Made into a surface once, not on every paint.
  const Size pixels{gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture)};
  area->pictures.push_back(
      {gdk_cairo_surface_create_from_pixbuf(picture, 1, nullptr), x, y, size, pixels});
  gtk_widget_queue_draw(client_area);
}

}  // namespace kit::gtk
