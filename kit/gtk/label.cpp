/*
 * Makes a label as a drawing area carrying its own copy of the text, font and colours. Its draw
 * handler paints the background over the whole widget, then lays the text out in a left-aligned,
 * word-wrapped Pango layout as wide as the widget.
 */
#include "kit/gtk/label.h"

namespace kit::gtk {

namespace {

struct Label {
  std::string text;
  PangoFontDescription* font;
  Rgb background;
  Rgb foreground;
};

void FreeLabel(gpointer data) {
  Label* label = static_cast<Label*>(data);
  if (label->font != nullptr) pango_font_description_free(label->font);
  delete label;
}

gboolean DrawLabel(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const Label& label = *static_cast<const Label*>(data);
  const int width = gtk_widget_get_allocated_width(widget);
  SetSource(cr, label.background);
  cairo_paint(cr);

  PangoLayout* layout = gtk_widget_create_pango_layout(widget, label.text.c_str());
  if (label.font != nullptr) pango_layout_set_font_description(layout, label.font);
  // Left stays left for Arabic too: a static text control aligns by its own
  // style, not by the text's direction.
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  // Lines wrap at the widget's allocated width, given to Pango in its own units.
  pango_layout_set_width(layout, width * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  SetSource(cr, label.foreground);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  return TRUE;
}

}  // namespace

GtkWidget* NewLabel(const LabelLook& look) {
  GtkWidget* widget = gtk_drawing_area_new();
  Label* label =
      new Label{look.text, look.font != nullptr ? pango_font_description_copy(look.font) : nullptr,
                look.background, look.foreground};
  // The record is freed with the widget through FreeLabel, so the pointer the draw handler gets
  // stays valid for as long as the widget can draw.
  g_object_set_data_full(G_OBJECT(widget), "orb-label", label, FreeLabel);
  g_signal_connect(widget, "draw", G_CALLBACK(DrawLabel), label);
  return widget;
}

}  // namespace kit::gtk
