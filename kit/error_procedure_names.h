// The names of the error module's procedures that the window kit calls.
//
// The error module stands above the kit, so the kit reaches these through
// the run time's procedure table (runtime/procedures.h), never by include;
// the error module registers its procedures under the same constants
// (errors/procedures.cpp), so the two sides cannot drift apart.
#ifndef ORBENTA_KIT_ERROR_PROCEDURE_NAMES_H_
#define ORBENTA_KIT_ERROR_PROCEDURE_NAMES_H_

namespace kit::error_procedure {

inline constexpr char kSetErrorLogFile[] = "_SETERRORLOGFILE";  // (name)
inline constexpr char kHtmlErrorLog[] = "HTML_ERRORLOG";        // () -> log handle
inline constexpr char kHtmlLineText[] = "HTML_LINETEXT";        // (log, text)
inline constexpr char kHtmlLine[] = "HTML_LINE";                // (log)
inline constexpr char kHtmlEnd[] = "HTML_END";                  // (log)
inline constexpr char kShowError[] = "SHOWERROR";               // (text); does not return

}  // namespace kit::error_procedure

#endif  // ORBENTA_KIT_ERROR_PROCEDURE_NAMES_H_
