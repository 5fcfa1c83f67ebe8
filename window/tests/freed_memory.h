#pragma once
// A check for use after free in the programs that build the library's sources in. The program's
// global operator new and delete are replaced: while a FreedMemoryWatch lives, every block
// deleted is filled with a pattern and kept instead of returned, so that a later write into it
// shows, and a later read finds the pattern (a call through a pointer read from it faults, and
// a fault ends the program at once with a line on standard error and exit code 3).

#include <cstddef>

namespace panehost_test {

class FreedMemoryWatch {
 public:
  FreedMemoryWatch();
  // Returns the kept blocks.
  ~FreedMemoryWatch();
  FreedMemoryWatch(const FreedMemoryWatch&) = delete;
  FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

  // Whether the block at `address` was deleted while the watch lived.
  bool freed(const void* address) const;
  // How many of the blocks deleted while the watch lived were written to afterwards.
  std::size_t overwrittenBlocks() const;
};

}  // namespace panehost_test
