/*
 * Passes the uninstaller's result on as the process's exit code.
 */
#include "uninstall/win_main.h"

int main() { return uninstall::WinMain(); }
