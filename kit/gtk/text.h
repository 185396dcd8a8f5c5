// Texts on their way to GTK. The kit keeps texts as the program stores them,
// Windows-1256 bytes; GTK shows UTF-8, so they are converted at this edge.
#ifndef ORBENTA_KIT_GTK_TEXT_H_
#define ORBENTA_KIT_GTK_TEXT_H_

#include <string>

namespace kit::gtk {

// `text` (Windows-1256) as UTF-8. ASCII passes unchanged. Bytes that
// Windows-1256 leaves undefined cannot occur in it (every byte has a
// character), but should the converter fail, the result is `text` made valid
// UTF-8, so a text is never lost whole.
std::string ToUtf8(const std::string& text);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_TEXT_H_
