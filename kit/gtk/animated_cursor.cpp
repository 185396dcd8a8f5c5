#include "kit/gtk/animated_cursor.h"

#include <cstdlib>
#include <map>

namespace kit::gtk {

namespace {

// The cursor of one window. Frames are turned into cursors once and kept:
// the animation hands out the same frame pictures on every loop.
class Animation {
 public:
  Animation(GtkWidget* window, GdkPixbufAnimation* animation)
      : window_(window),
        animation_(animation),
        iter_(gdk_pixbuf_animation_get_iter(animation, nullptr)) {}

  ~Animation() {
    if (timer_ != 0) g_source_remove(timer_);
    for (auto& [frame, cursor] : cursors_) g_object_unref(cursor);
    g_object_unref(iter_);
    g_object_unref(animation_);
  }

  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Shows the current frame and, for an animation, arms the timer for the
  // next one.
  void Show() {
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    if (gdk_window == nullptr) return;  // shown once the window is realised
    gdk_window_set_cursor(gdk_window, CursorFor(gdk_pixbuf_animation_iter_get_pixbuf(iter_)));
    const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter_);
    if (delay > 0 && timer_ == 0) {
      timer_ = g_timeout_add(static_cast<guint>(delay), &Animation::Tick, this);
    }
  }

 private:
  static gboolean Tick(gpointer data) {
    Animation* self = static_cast<Animation*>(data);
    self->timer_ = 0;
    gdk_pixbuf_animation_iter_advance(self->iter_, nullptr);
    self->Show();
    return G_SOURCE_REMOVE;  // Show armed the next frame's own delay
  }

  GdkCursor* CursorFor(GdkPixbuf* frame) {
    auto found = cursors_.find(frame);
    if (found != cursors_.end()) return found->second;
    GdkCursor* cursor = gdk_cursor_new_from_pixbuf(
        gtk_widget_get_display(window_), frame, HotSpot(frame, "x_hot"), HotSpot(frame, "y_hot"));
    cursors_.emplace(frame, cursor);
    return cursor;
  }

  static int HotSpot(GdkPixbuf* frame, const char* option) {
    const gchar* value = gdk_pixbuf_get_option(frame, option);
    return value != nullptr ? std::atoi(value) : 0;
  }

  GtkWidget* window_;
  GdkPixbufAnimation* animation_;
  GdkPixbufAnimationIter* iter_;
  std::map<GdkPixbuf*, GdkCursor*> cursors_;
  guint timer_ = 0;
};

void ShowOnRealize(GtkWidget*, gpointer data) { static_cast<Animation*>(data)->Show(); }

}  // namespace

bool AttachAnimatedCursor(GtkWidget* window, const std::string& path) {
  GdkPixbufAnimation* loaded = gdk_pixbuf_animation_new_from_file(path.c_str(), nullptr);
  if (loaded == nullptr) return false;
  Animation* animation = new Animation(window, loaded);
  g_object_set_data_full(G_OBJECT(window), "orb-animated-cursor", animation,
                         [](gpointer data) { delete static_cast<Animation*>(data); });
  g_signal_connect(window, "realize", G_CALLBACK(ShowOnRealize), animation);
  animation->Show();
  return true;
}

}  // namespace kit::gtk
