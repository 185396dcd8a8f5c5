// The HTML error log "ErrorLog.htm" and its writers; the format is in
// docs/error_log.md.
//
// One entry: HTML_ERRORLOG once, then HTML_LINETEXT and HTML_LINE with its
// handle, then HTML_END once. The log file stays locked from HTML_ERRORLOG
// to HTML_END, so entries of processes that log at the same moment never
// interleave. The lock is waited for at most about 2 s (a reader may hold
// it); without it the entry is appended in one write at HTML_END. A write that fails cuts the file
// back to where the entry began and drops the rest of the entry, so the log always ends in a whole
// entry. Texts are written as the bytes they are: callers escape the
// variable pieces they put in (HtmlEscape). The log path and the on/off
// switch are the kit's state (kit::State). One thread.
#ifndef ORBENTA_ERRORS_HTML_LOG_H_
#define ORBENTA_ERRORS_HTML_LOG_H_

#include <string>

namespace errors {

// The handle of no log. Every writer does nothing with a handle not > 0.
inline constexpr int kNoLog = -1;

// The title HTML_ERRORLOG gives a new log.
inline constexpr char kLogTitle[] = "Runtime Errorlog File<br>";

// The procedure _SETERRORLOGFILE (C++ reserves its spelling): sets the kit's
// ErrorLogFile to `name`, or, when `name` is blank, to "ErrorLog.htm" in the
// running program's folder (kit::CFILEPATH).
void SETERRORLOGFILE(const std::string& name = std::string());

// Opens the log for one entry and returns its handle, or kNoLog when logging
// is off or the file cannot be opened. A log that does not exist yet is
// created with its head (HTML_INI) and a rule line.
int HTML_ERRORLOG();

// Creates `file_name` and writes the head with `title`; returns the handle or
// kNoLog. When another process has created the file first, opens that file
// for appending instead, without a second head. When the file cannot be
// created, shows the stop box "Can`t open errorlog file <name>" titled
// "Error" and returns kNoLog.
int HTML_INI(const std::string& file_name, const std::string& title);

// Writes `text` without its trailing blanks, then "<BR>" and CR LF.
void HTML_LINETEXT(int handle, const std::string& text);

// Writes the rule line "<HR>" and CR LF.
void HTML_LINE(int handle);

// Writes "</BODY></HTML>" without a line end and closes the log.
void HTML_END(int handle);

}  // namespace errors

#endif  // ORBENTA_ERRORS_HTML_LOG_H_
