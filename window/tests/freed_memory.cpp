#include "freed_memory.h"

#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kPattern = 0xDD;
// Enough for the blocks a test case frees; once full, blocks are returned as usual.
constexpr std::size_t kCapacity = 1 << 16;

struct Block {
  void* address;
  std::size_t size;
};

// Plain storage only: operator delete must not allocate.
SRWLOCK lock = SRWLOCK_INIT;
bool watching = false;
Block blocks[kCapacity];
std::size_t blockCount = 0;

bool keep(void* address) {
  AcquireSRWLockExclusive(&lock);
  const bool kept = watching && blockCount < kCapacity;
  if (kept) {
    const std::size_t size = _msize(address);
    std::memset(address, kPattern, size);
    blocks[blockCount++] = {address, size};
  }
  ReleaseSRWLockExclusive(&lock);
  return kept;
}

// A call through a pointer read from a freed block faults. Ending the program at once, with a
// line that says why, fails the test run; the system's default would start a debugger and wait.
LONG WINAPI endOnFault(EXCEPTION_POINTERS* exception) {
  std::fprintf(stderr, "fault 0x%08lx at %p: use of freed memory?\n",
               static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
               exception->ExceptionRecord->ExceptionAddress);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}
[[maybe_unused]] const LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = SetUnhandledExceptionFilter(endOnFault);

}  // namespace

void* operator new(std::size_t size) {
  if (void* address = std::malloc(size ? size : 1)) return address;
  throw std::bad_alloc();
}

void operator delete(void* address) noexcept {
  if (address && !keep(address)) std::free(address);
}

void operator delete(void* address, std::size_t) noexcept { operator delete(address); }

namespace panehost_test {

FreedMemoryWatch::FreedMemoryWatch() {
  AcquireSRWLockExclusive(&lock);
  watching = true;
  ReleaseSRWLockExclusive(&lock);
}

FreedMemoryWatch::~FreedMemoryWatch() {
  AcquireSRWLockExclusive(&lock);
  watching = false;
  for (std::size_t i = 0; i < blockCount; ++i) std::free(blocks[i].address);
  blockCount = 0;
  ReleaseSRWLockExclusive(&lock);
}

bool FreedMemoryWatch::freed(const void* address) const {
  AcquireSRWLockShared(&lock);
  bool found = false;
  for (std::size_t i = 0; i < blockCount && !found; ++i) found = blocks[i].address == address;
  ReleaseSRWLockShared(&lock);
  return found;
}

std::size_t FreedMemoryWatch::overwrittenBlocks() const {
  AcquireSRWLockShared(&lock);
  std::size_t overwritten = 0;
  for (std::size_t i = 0; i < blockCount; ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
    for (std::size_t j = 0; j < blocks[i].size; ++j) {
      if (bytes[j] != kPattern) {
        ++overwritten;
        break;
      }
    }
  }
  ReleaseSRWLockShared(&lock);
  return overwritten;
}

}  // namespace panehost_test
