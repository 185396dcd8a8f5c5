/*
 * Loads picture files through gdk-pixbuf into new pixbufs the caller owns. Each is either
 * stretched onto an opaque background colour or has a colour key turned into transparency.
 */
#include "kit/gtk/picture.h"

namespace kit::gtk {

namespace {

// Packs a colour as gdk_pixbuf_fill's 0xRRGGBBAA with full alpha, so {1, 2, 3} becomes 0x010203ff.
guint32 Pack(Rgb colour) {
  return (static_cast<guint32>(colour.red) << 24) | (static_cast<guint32>(colour.green) << 16) |
         (static_cast<guint32>(colour.blue) << 8) | 0xffu;
}

}  // namespace

GdkPixbuf* LoadStretchedPicture(const std::string& path, int width, int height, Rgb face) {
  if (width <= 0 || height <= 0) return nullptr;
  GdkPixbuf* source = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (source == nullptr) return nullptr;
  GdkPixbuf* result = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (result != nullptr) {
    gdk_pixbuf_fill(result, Pack(face));
    const int source_width = gdk_pixbuf_get_width(source);
    const int source_height = gdk_pixbuf_get_height(source);
    // Scales each axis on its own: for example, a 100 by 50 source drawn into 519 by 377 uses 5.19
    // and 7.54. It blends by the source's own alpha over the filled face.
    gdk_pixbuf_composite(source, result, 0, 0, width, height, 0, 0,
                         static_cast<double>(width) / source_width,
                         static_cast<double>(height) / source_height, GDK_INTERP_BILINEAR, 255);
  }
  g_object_unref(source);
  return result;
}

GdkPixbuf* LoadButtonPicture(const std::string& path) {
  GdkPixbuf* source = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (source == nullptr) return nullptr;
  // A picture with an alpha channel of its own keeps it; either way the
  // colour of the first pixel is keyed out.
  const guchar* first = gdk_pixbuf_read_pixels(source);
  GdkPixbuf* result = gdk_pixbuf_add_alpha(source, TRUE, first[0], first[1], first[2]);
  g_object_unref(source);
  return result;
}

}  // namespace kit::gtk
