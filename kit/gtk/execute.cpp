/*
 * Resolves a file name against a folder, then either starts it directly when it is an executable
 * regular file or hands its URI to GIO's default handler for its type. A path that stat cannot
 * find is reported as not found, and nothing is waited for.
 */
#include "kit/gtk/execute.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kit::gtk {

namespace {

bool IsProgram(const struct stat& info, const char* path) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
         access(path, X_OK) == 0;
}

// With an empty folder, `file` is resolved against the current folder; otherwise it is taken
// relative to `folder`, and an absolute `file` stays as it is.
GFile* Resolve(const std::string& file, const std::string& folder) {
  if (folder.empty()) return g_file_new_for_commandline_arg(file.c_str());
  GFile* base = g_file_new_for_commandline_arg(folder.c_str());
  GFile* resolved = g_file_resolve_relative_path(base, file.c_str());
  g_object_unref(base);
  return resolved;
}

Opened StartProgram(gchar* path, const std::string& parameters) {
  gchar** arguments = nullptr;
  if (!parameters.empty() &&
      !g_shell_parse_argv(parameters.c_str(), nullptr, &arguments, nullptr)) {
    return Opened::kFailed;
  }
  // argv[0] is the program's own path, the parsed words follow, and a null ends the list as
  // g_spawn_async needs, so empty parameters give just the path.
  std::vector<gchar*> argv{path};
  for (gchar** argument = arguments; argument != nullptr && *argument != nullptr; ++argument) {
    argv.push_back(*argument);
  }
  argv.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the program itself.
  const bool started = g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                                     nullptr, nullptr, nullptr);
  g_strfreev(arguments);
  return started ? Opened::kStartedProgram : Opened::kFailed;
}

}  // namespace

Opened OpenFile(const std::string& file, const std::string& folder, const std::string& parameters) {
  if (file.empty()) return Opened::kNotFound;
  GFile* resolved = Resolve(file, folder);
  gchar* path = g_file_get_path(resolved);
  struct stat info;
  Opened result = Opened::kFailed;
  // A file with no local path skips stat and the program check, and goes straight to the default
  // handler.
  if (path != nullptr && stat(path, &info) != 0) {
    result = Opened::kNotFound;
  } else if (path != nullptr && IsProgram(info, path)) {
    result = StartProgram(path, parameters);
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
