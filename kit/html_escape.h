// HTML escaping of the variable pieces that go into the error log, for the
// kit's usage-error entries and the error handler alike.
#ifndef ORBENTA_KIT_HTML_ESCAPE_H_
#define ORBENTA_KIT_HTML_ESCAPE_H_

#include <string>
#include <string_view>

namespace kit {

// `text` with &, <, > and " written as &amp;, &lt;, &gt; and &quot;; every
// other byte unchanged.
std::string HtmlEscape(std::string_view text);

}  // namespace kit

#endif  // ORBENTA_KIT_HTML_ESCAPE_H_
