// What the engine is told for each answer of Java's read(ByteBuffer).
#pragma once

#include <jni.h>

namespace brivon::resources {

// The engine's ERR_FAILED: the load fails.
inline constexpr int kReadFailed = -2;

// Turns one read into the engine's Read result: true with the count when bytes were
// delivered; otherwise false, with 0 (the body ends successfully) for 0 and for Java's
// end-of-stream -1, with the count itself (the load fails with it as the error code) for any
// other negative count, and with kReadFailed when the call threw (`called` false) or claimed
// more bytes than the buffer's `capacity` holds.
bool ReadAnswer(bool called, jint count, int capacity, int& bytes_read);

}  // namespace brivon::resources
