/*
 * Shows the uninstaller's fixed-text message boxes through platform::ShowMessageBox. Every box but
 * the library's in-use one uses kCaption, and only ConfirmUninstall looks at the answer.
 */
#include "uninstall/messages.h"

#include "platform/message_box.h"

namespace uninstall {
namespace {

constexpr char kCaption[] = "Uninstall Pellow Reader";

}  // namespace

bool ConfirmUninstall() {
  // Any result other than kIdYes, including No, is a refusal.
  return platform::ShowMessageBox("Are you sure you want to uninstall Pellow Reader?", kCaption,
                                  platform::kMbYesNo | platform::kMbIconExclamation) ==
         platform::kIdYes;
}

void ShowReaderInUse() {
  platform::ShowMessageBox("Pellow Reader is being used, please exit and retry.", kCaption,
                           platform::kMbOk | platform::kMbIconExclamation);
}

// This one box has no caption and no icon.
void ShowLibraryInUse() {
  platform::ShowMessageBox("Pellow Library is being used, please exit and retry.", "",
                           platform::kMbOk);
}

void ShowUninstalled() {
  platform::ShowMessageBox("You have successfully removed Pellow Reader.", kCaption,
                           platform::kMbOk | platform::kMbIconExclamation);
}

void ShowUninstallFailed(const std::string& cause) {
  // The cause sits between the colon and a full stop: a cause of "close it" ends the text with
  // "removed: close it."
  platform::ShowMessageBox(
      "Pellow Reader cannot be uninstalled, and nothing has been removed: " + cause + ".", kCaption,
      platform::kMbOk | platform::kMbIconStop);
}

}  // namespace uninstall
