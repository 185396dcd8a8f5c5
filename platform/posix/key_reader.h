// Keys from standard input, one at a time, as the wait for a key takes them.
//
// A key press is one byte, the whole escape sequence of an arrow or function
// key, an Alt combination (ESC and one character) or one UTF-8 character.
// Its bytes follow its first one at once; a byte that takes longer belongs
// to the next key. A byte read past a key's end because it cannot continue
// the key (an ESC, or any byte outside the sequence's grammar) is the start
// of the next key: it is kept and taken first by the next read.
//
// Every read waits for its byte (poll, then read) whatever the descriptor's
// O_NONBLOCK mode, which stays as it is. Not thread-safe: one thread reads.
#ifndef ORBENTA_PLATFORM_POSIX_KEY_READER_H_
#define ORBENTA_PLATFORM_POSIX_KEY_READER_H_

namespace platform {

// Reads one key press from a terminal without line mode.
void ReadOneKey();

// Reads one byte, for a pipe or a file; the end of the input or an error
// also ends it.
void ReadOneByte();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_KEY_READER_H_
