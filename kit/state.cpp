/*
 * A function-local static: built on first call, one per process.
 */
#include "kit/state.h"

namespace kit {

State& GetState() {
  static State state;
  return state;
}

}  // namespace kit
