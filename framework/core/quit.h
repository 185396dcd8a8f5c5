// The framework's quit: how its object functions (and the level-3 client on
// them) end the program when a class, object, method or attribute is not
// found.
#ifndef ORBENTA_FRAMEWORK_CORE_QUIT_H_
#define ORBENTA_FRAMEWORK_CORE_QUIT_H_

#include <initializer_list>
#include <string_view>

namespace kv {

// Writes each of `lines` on a console line of its own, closes every open
// table (pending writes and headers reach their files) and ends the process
// at once with exit code 1: no statement after the call runs, in the failing
// operation or in its callers, and no exit handler runs. The exit code is not
// 0, so that a program stopped by a failed lookup does not report success.
[[noreturn]] void Quit(std::initializer_list<std::string_view> lines);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_QUIT_H_
