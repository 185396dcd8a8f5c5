#include "kit/gtk/execute.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::gtk {

namespace {

bool IsProgram(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && access(path, X_OK) == 0;
}

}  // namespace

Opened OpenFile(const std::string& file) {
  if (file.empty()) return Opened::kFailed;
  GFile* resolved = g_file_new_for_commandline_arg(file.c_str());
  gchar* path = g_file_get_path(resolved);
  Opened result = Opened::kFailed;
  if (path != nullptr && IsProgram(path)) {
    gchar* argv[] = {path, nullptr};
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the program itself.
    if (g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr)) {
      result = Opened::kStartedProgram;
    }
  } else {
    gchar* uri = g_file_get_uri(resolved);
    if (g_app_info_launch_default_for_uri(uri, nullptr, nullptr)) result = Opened::kDefaultHandler;
    g_free(uri);
  }
  g_free(path);
  g_object_unref(resolved);
  return result;
}

}  // namespace kit::gtk
