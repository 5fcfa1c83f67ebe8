// The Java handler objects that engine callbacks call, one slot per kind of event.
//
// Registered from Java (normally the pumping thread) and read by callbacks on any thread,
// engine loader threads included, also while a slot is being replaced: see NewHandlerRef.
#pragma once

#include <jni.h>

#include <cstdint>

namespace brivon {

enum class HandlerSlot {
  kLoad,
  kRender,
  kMessageRouter,
  kDisplay,
  kDownload,
  kLifeSpan,
  kRequest,
  kResource,
  kContextMenu,
};

inline constexpr char kDownloadItemClassName[] = "com/velmor/brivon/jni/DownloadItem";

// Replaces the slot's object; a null handler leaves the slot empty. The download slot also
// takes a fresh reference to the DownloadItem class.
void SetHandler(JNIEnv* env, HandlerSlot slot, jobject handler);

// The slot's global reference, or null while it is empty. Only for the thread that replaces
// handlers (the pumping thread); other threads use NewHandlerRef.
jobject GetHandler(HandlerSlot slot);
// A new local reference to the slot's handler, or null while it is empty: valid however the
// slot is replaced meanwhile. Safe on any thread; takes no lock.
//
// With `generation`, also says which registration of the slot the handler is: every
// registration of a slot gets a number of its own (never 0, never reused), so a caller that
// sees the number it saw before holds the very same handler object and need not ask the
// virtual machine about it again. 0 when a replacement overlapped the read and the number is
// unknown.
jobject NewHandlerRef(JNIEnv* env, HandlerSlot slot, uint64_t* generation = nullptr);
jclass GetDownloadItemClass();

// The slot's handler held for the length of one call, with no reference of its own: the
// slot's global reference, which a replacement meanwhile does not delete before the lease
// ends. For a call that runs very often (a paint), where a local reference's making and
// deleting is a noticeable share. Safe on any thread; the environment is the calling thread's.
class HandlerLease {
 public:
  HandlerLease(JNIEnv* env, HandlerSlot slot);
  ~HandlerLease();
  HandlerLease(const HandlerLease&) = delete;
  HandlerLease& operator=(const HandlerLease&) = delete;

  // Null while the slot is empty.
  jobject get() const { return handler_; }
  // The registration held, as NewHandlerRef gives it.
  uint64_t generation() const { return generation_; }

 private:
  JNIEnv* env_;
  HandlerSlot slot_;
  jobject handler_ = nullptr;
  uint64_t generation_ = 0;
};

// Releases every slot and the DownloadItem class, in the order shutdown documents.
void ReleaseHandlers(JNIEnv* env);

}  // namespace brivon
