// The parts of Process that are the same on every system; each backend
// holds the rest.
#include "platform/process.h"

#include <utility>

namespace platform {

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, -1)), thread_(std::exchange(other.thread_, -1)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Close();
    process_ = std::exchange(other.process_, -1);
    thread_ = std::exchange(other.thread_, -1);
  }
  return *this;
}

Process::~Process() { Close(); }

}  // namespace platform
