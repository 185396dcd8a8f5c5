#include "kit/gtk/client_area.h"

#include <vector>

namespace kit::gtk {

namespace {

struct Placed {
  GdkPixbuf* picture;
  int x, y;
};

struct Area {
  Rgb background;
  std::vector<Placed> pictures;

  ~Area() {
    for (const Placed& placed : pictures) g_object_unref(placed.picture);
  }
};

constexpr char kArea[] = "orb-client-area";

gboolean DrawArea(GtkWidget*, cairo_t* cr, gpointer data) {
  const Area& area = *static_cast<const Area*>(data);
  SetSource(cr, area.background);
  cairo_paint(cr);
  for (const Placed& placed : area.pictures) {
    gdk_cairo_set_source_pixbuf(cr, placed.picture, placed.x, placed.y);
    cairo_paint(cr);
  }
  return FALSE;  // GtkFixed goes on to draw the controls
}

}  // namespace

GtkWidget* NewClientArea(Rgb background) {
  GtkWidget* fixed = gtk_fixed_new();
  Area* area = new Area{background, {}};
  g_object_set_data_full(G_OBJECT(fixed), kArea, area,
                         [](gpointer data) { delete static_cast<Area*>(data); });
  g_signal_connect(fixed, "draw", G_CALLBACK(DrawArea), area);
  return fixed;
}

void AddPicture(GtkWidget* client_area, GdkPixbuf* picture, int x, int y) {
  Area* area = static_cast<Area*>(g_object_get_data(G_OBJECT(client_area), kArea));
  if (area == nullptr || picture == nullptr) return;
  area->pictures.push_back({GDK_PIXBUF(g_object_ref(picture)), x, y});
  gtk_widget_queue_draw(client_area);
}

}  // namespace kit::gtk
