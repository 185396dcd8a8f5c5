/*
 * Tells the Windows shell that file type associations have changed, naming no item.
 */
#include "platform/shell_notify.h"

#include <windows.h>
#include <shlobj.h>

namespace platform {

void NotifyAssociationsChanged() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace platform
