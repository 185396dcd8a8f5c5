/*
 * Builds a GtkButton whose face is painted entirely by a "draw" handler. NewOwnerButton copies the
 * caller's ButtonLook into a heap Button stored as the widget's object data, so FreeButton
 * releases the font copy and the picture reference when the widget goes. DrawButton reads that
 * same Button on each redraw. The theme paints the background, frame and focus, and LayOutButton
 * places the picture and caption.
 */
#include "kit/gtk/owner_button.h"

namespace kit::gtk {

namespace {

// Where the picture and the caption go: centred together, one above or
// beside the other with a small gap, each centred across the other axis.
struct ButtonLayout {
  int picture_x = 0, picture_y = 0;
  int caption_x = 0, caption_y = 0;
};

constexpr int kGap = 4;

ButtonLayout LayOutButton(int width, int height, int picture_width, int picture_height,
                          int caption_width, int caption_height, PicturePlace place) {
  // The gap appears only when both parts are present; a missing picture or an empty caption has
  // width 0, so the lone part is centred exactly.
  const int gap = picture_width > 0 && caption_width > 0 ? kGap : 0;
  ButtonLayout layout;
  if (place == PicturePlace::kAbove) {
    // Example: a 60 by 70 button, a 28 by 28 picture and a 16 by 14 caption give top = (70 - 28 -
    // 4 - 14) / 2 = 12, the picture at 16,12 and the caption at 22,44.
    const int top = (height - picture_height - gap - caption_height) / 2;
    layout.picture_x = (width - picture_width) / 2;
    layout.picture_y = top;
    layout.caption_x = (width - caption_width) / 2;
    layout.caption_y = top + picture_height + gap;
  } else {
    const int left = (width - picture_width - gap - caption_width) / 2;
    layout.picture_x = left;
    layout.picture_y = (height - picture_height) / 2;
    layout.caption_x = left + picture_width + gap;
    layout.caption_y = (height - caption_height) / 2;
  }
  return layout;
}

struct Button {
  std::string caption;
  PangoFontDescription* font;
  std::optional<Rgb> foreground;
  GdkPixbuf* picture;
  PicturePlace place;
};

// Destroy notify for the widget's data: runs once the widget drops it, releasing the font copy and
// picture reference that NewOwnerButton took.
void FreeButton(gpointer data) {
  Button* button = static_cast<Button*>(data);
  if (button->font != nullptr) pango_font_description_free(button->font);
  if (button->picture != nullptr) g_object_unref(button->picture);
  delete button;
}

gboolean DrawButton(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const Button& button = *static_cast<const Button*>(data);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  // The theme draws the face for the button's state: normal, hovered
  // (the highlight) or pressed.
  gtk_render_background(style, cr, 0, 0, width, height);
  gtk_render_frame(style, cr, 0, 0, width, height);

  PangoLayout* layout = gtk_widget_create_pango_layout(widget, button.caption.c_str());
  if (button.font != nullptr) pango_layout_set_font_description(layout, button.font);
  int caption_width = 0, caption_height = 0;
  // An empty caption keeps width 0, which both drops the gap in LayOutButton and skips drawing the
  // text below.
  if (!button.caption.empty()) pango_layout_get_pixel_size(layout, &caption_width, &caption_height);
  const int picture_width = button.picture != nullptr ? gdk_pixbuf_get_width(button.picture) : 0;
  const int picture_height = button.picture != nullptr ? gdk_pixbuf_get_height(button.picture) : 0;
  const ButtonLayout at = LayOutButton(width, height, picture_width, picture_height, caption_width,
                                       caption_height, button.place);
  // A pressed button's content moves down and right by one pixel.
  const int pressed = (gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_ACTIVE) != 0 ? 1 : 0;

  if (button.picture != nullptr) {
    gdk_cairo_set_source_pixbuf(cr, button.picture, at.picture_x + pressed, at.picture_y + pressed);
    cairo_paint(cr);
  }
  if (caption_width > 0) {
    if (button.foreground) {
      SetSource(cr, *button.foreground);
    } else {
      GdkRGBA colour;
      // Without a caption colour of its own, the text takes the theme's colour for the current
      // state, so it follows hover and press.
      gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
      gdk_cairo_set_source_rgba(cr, &colour);
    }
    cairo_move_to(cr, at.caption_x + pressed, at.caption_y + pressed);
    pango_cairo_show_layout(cr, layout);
  }
  g_object_unref(layout);

  // Inset by 3 pixels on each side, 6 off each dimension, keeping the focus rectangle inside the
  // frame.
  if (gtk_widget_has_visible_focus(widget)) {
    gtk_render_focus(style, cr, 3, 3, width - 6, height - 6);
  }
  return TRUE;  // the face is ours: GtkButton draws nothing of its own
}

}  // namespace

GtkWidget* NewOwnerButton(const ButtonLook& look) {
  GtkWidget* widget = gtk_button_new();
  Button* button = new Button{
      look.caption, look.font != nullptr ? pango_font_description_copy(look.font) : nullptr,
      look.foreground, look.picture != nullptr ? GDK_PIXBUF(g_object_ref(look.picture)) : nullptr,
      look.place};
  // The data and the "draw" handler share one pointer; the destroy notify ties the Button's life
  // to the widget's, so the handler never sees it freed.
  g_object_set_data_full(G_OBJECT(widget), "orb-owner-button", button, FreeButton);
  g_signal_connect(widget, "draw", G_CALLBACK(DrawButton), button);
  return widget;
}

}  // namespace kit::gtk
