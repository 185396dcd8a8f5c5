#include "platform/posix/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {
namespace {

constexpr unsigned char kEscape = 0x1B;

// The bytes of one key that follow its first byte arrive together with it;
// a byte that takes longer than this belongs to the next key.
constexpr int kSequenceGapMs = 50;
// The longest escape sequence read as one key; a stream of parameter bytes
// beyond it ends the key all the same.
constexpr size_t kLongestSequence = 16;

// The first byte of the next key, read while the last one was read; -1 when
// there is none.
int kept_byte = -1;

// Reads one byte of standard input once it is there, waiting at most
// timeout_ms (-1: without a limit). A descriptor left non-blocking is waited
// on all the same, and a signal handler of the program interrupts nothing.
// False when the time passed, at the end of the input or on an error.
bool ReadByte(unsigned char* byte, int timeout_ms) {
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (input.revents & POLLNVAL) != 0) return false;
    const ssize_t got = read(STDIN_FILENO, byte, 1);
    if (got == 1) return true;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return false;
  }
}

// The first byte of a key: the kept one, else the next one to come.
bool FirstByte(unsigned char* byte) {
  if (kept_byte < 0) return ReadByte(byte, -1);
  *byte = static_cast<unsigned char>(kept_byte);
  kept_byte = -1;
  return true;
}

// The next byte of the key being read, when one arrives within the gap and
// `continues` takes it; a byte it refuses is kept for the next key.
bool NextByteOfKey(unsigned char* byte, bool (*continues)(unsigned char)) {
  if (!ReadByte(byte, kSequenceGapMs)) return false;
  if (continues(*byte)) return true;
  kept_byte = *byte;
  return false;
}

bool IsNotEscape(unsigned char byte) { return byte != kEscape; }
// Parameter, intermediate and final bytes of a control sequence.
bool IsSequenceByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }
bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Reads the continuation bytes of a UTF-8 character whose lead byte is `lead`.
void ReadRestOfCharacter(unsigned char lead) {
  const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  unsigned char byte = 0;
  for (int i = 0; i < continuations && NextByteOfKey(&byte, IsContinuationByte); ++i) {
  }
}

// Reads the body of "ESC [" or "ESC O" up to its final byte. The Linux
// console's F1 to F5 send "ESC [ [ letter".
void ReadRestOfSequence(unsigned char introducer) {
  unsigned char byte = 0;
  for (size_t length = 2; length < kLongestSequence; ++length) {
    if (!NextByteOfKey(&byte, IsSequenceByte)) return;
    if (introducer == '[' && length == 2 && byte == '[') continue;
    if (IsFinalByte(byte)) return;
  }
}

// Reads the rest of the key that began with ESC: a control sequence
// "ESC [ parameters final", "ESC O letter" of the keypad and F1 to F4, or
// ESC with one more character (a key pressed with Alt). An ESC that nothing
// follows, or that another ESC follows, is the Escape key itself.
void ReadRestOfEscapeKey() {
  unsigned char byte = 0;
  if (!NextByteOfKey(&byte, IsNotEscape)) return;
  if (byte == '[' || byte == 'O') {
    ReadRestOfSequence(byte);
  } else if (byte >= 0xC0) {
    ReadRestOfCharacter(byte);
  }
}

}  // namespace

void ReadOneKey() {
  unsigned char first = 0;
  if (!FirstByte(&first)) return;
  if (first == kEscape) {
    ReadRestOfEscapeKey();
  } else if (first >= 0xC0) {
    ReadRestOfCharacter(first);
  }
}

void ReadOneByte() {
  unsigned char byte = 0;
  FirstByte(&byte);
}

}  // namespace platform
