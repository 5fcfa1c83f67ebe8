#include "resources/read_answer.h"

namespace brivon::resources {

bool ReadAnswer(bool called, jint count, int capacity, int& bytes_read) {
  // A count beyond the buffer would have the engine take bytes Java never wrote, from past
  // the buffer's end.
  if (!called || count > capacity) {
    bytes_read = kReadFailed;
    return false;
  }
  if (count > 0) {
    bytes_read = count;
    return true;
  }
  // -1 is Java's end of stream. Passed on as it is, it would reach the engine's fallback to
  // ReadResponse, which ends the body as well, one thread hop later.
  bytes_read = count == -1 ? 0 : count;
  return false;
}

}  // namespace brivon::resources
