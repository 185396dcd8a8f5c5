#include "kit/backend.h"

namespace kit {

namespace {

Backend* current = nullptr;

}  // namespace

Backend& CurrentBackend() {
  if (current == nullptr) {
    // Lives to process end: the process ends inside a backend call.
    static std::unique_ptr<Backend> native = MakeNativeBackend();
    current = native.get();
  }
  return *current;
}

Backend* UseBackend(Backend* backend) {
  Backend* previous = current;
  current = backend;
  return previous;
}

}  // namespace kit
