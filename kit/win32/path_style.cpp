/*
 * Reports the Windows path style as the kit's native one.
 */
#include "kit/file_path.h"

namespace kit {

PathStyle NativePathStyle() { return PathStyle::kWindows; }

}  // namespace kit
