// Reads the stop box from inside the process, for the end-to-end test.
#ifndef ORBENTA_TESTS_ERRORS_BOX_TEXT_PROBE_H_
#define ORBENTA_TESTS_ERRORS_BOX_TEXT_PROBE_H_

// Polls the toplevel windows; once a message box titled "Runtime Error" is
// shown, writes its title, a line feed and its text to `path`, once.
void StartBoxTextProbe(const char* path);

#endif  // ORBENTA_TESTS_ERRORS_BOX_TEXT_PROBE_H_
