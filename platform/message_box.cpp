/*
 * Routes each message box through the environment test seam before the backend. Each call first
 * logs the box if a log file is named, then returns a scripted answer if a list is set, and only
 * otherwise shows the native box. The counter advances on every call, so the n-th box of the
 * process takes the n-th answer.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/environment.h"
#include "platform/message_box_native.h"

namespace platform {
namespace {

constexpr char kAnswersVariable[] = "ORB_MESSAGE_BOX_ANSWERS";
constexpr char kLogVariable[] = "ORB_MESSAGE_BOX_LOG";

// The answer at `index` of the comma-separated list, 0 past its end.
int ScriptedAnswer(const std::string& answers, int index) {
  size_t begin = 0;
  // For index 2 of "6,1": the first comma moves begin to 2, and the second find gives npos, so the
  // answer is 0.
  for (int i = 0; i < index; ++i) {
    begin = answers.find(',', begin);
    if (begin == std::string::npos) return 0;
    ++begin;
  }
  if (begin >= answers.size()) return 0;
  return std::atoi(answers.c_str() + begin);
}

void LogBox(const std::string& log, const std::string& text, const std::string& caption,
            uint32_t flags) {
  std::FILE* file = std::fopen(log.c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file, "0x%X\t%s\t%s\n", static_cast<unsigned>(flags), caption.c_str(), text.c_str());
  std::fclose(file);
}

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  // Boxes are counted per process, for the scripted answers.
  static int boxes_shown = 0;
  const int index = boxes_shown++;
  if (const std::optional<std::string> log = EnvironmentVariable(kLogVariable)) {
    LogBox(*log, text, caption, flags);
  }
  if (const std::optional<std::string> answers = EnvironmentVariable(kAnswersVariable)) {
    return ScriptedAnswer(*answers, index);
  }
  return ShowNativeMessageBox(text, caption, flags);
}

}  // namespace platform
