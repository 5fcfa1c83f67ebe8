#include "jni/registry.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "jni/java_exceptions.h"
#include "jni/refs.h"

namespace brivon {
namespace {

constexpr size_t kSlotCount = 9;

// A slot is read by callbacks on any thread and replaced by the registering thread. A reader
// announces itself (readers), takes the slot's global reference, uses it, and leaves: for one
// NewLocalRef (NewHandlerRef) or for a whole Java call (HandlerLease). A replacement swaps the
// new global reference in and deletes the old one at once when no reader is in; otherwise the
// old one is retired, and the last reader out deletes it. So a reader holds either the old or
// the new handler, never a freed reference, and a replacement never waits for a reader: a
// handler may replace itself from inside its own call.
// Readers take no lock (the last one out takes it when something is retired); replacements
// are serialised among themselves.
//
// `generation` is odd while a replacement swaps the reference and even otherwise, so a reader
// that finds the same even number before and after its read knows which registration it holds.
struct Slot {
  std::atomic<jobject> ref{nullptr};
  std::atomic<int> readers{0};
  std::atomic<uint64_t> generation{0};
  // Replaced references a reader may still hold; guarded by g_replacing.
  std::vector<jobject> retired;
  std::atomic<bool> has_retired{false};
};
std::array<Slot, kSlotCount> g_slots;
std::mutex g_replacing;
GlobalRef g_download_item_class;

Slot& SlotOf(HandlerSlot slot) { return g_slots[static_cast<size_t>(slot)]; }

// With g_replacing held. No reader is in, so none holds a retired reference: new readers only
// find the slot's current one.
void DeleteRetiredIfNoReader(JNIEnv* env, Slot& slot) {
  if (slot.readers.load() != 0) return;
  for (jobject old : slot.retired) env->DeleteGlobalRef(old);
  slot.retired.clear();
  slot.has_retired.store(false);
}

void Replace(JNIEnv* env, Slot& slot, jobject handler) {
  std::lock_guard<std::mutex> lock(g_replacing);
  jobject fresh = handler != nullptr ? env->NewGlobalRef(handler) : nullptr;
  slot.generation.fetch_add(1);
  jobject old = slot.ref.exchange(fresh);
  slot.generation.fetch_add(1);
  if (old == nullptr) return;
  slot.retired.push_back(old);
  slot.has_retired.store(true);
  // Checked after the reference is retired: a reader leaving meanwhile either is seen gone
  // here or sees has_retired itself.
  DeleteRetiredIfNoReader(env, slot);
}

// Announces a reader and reads the slot: its reference and, when no replacement overlapped,
// the registration's generation (0 otherwise).
jobject Enter(Slot& slot, uint64_t* generation) {
  slot.readers.fetch_add(1);
  const uint64_t before = slot.generation.load();
  const jobject global = slot.ref.load();
  const uint64_t after = slot.generation.load();
  *generation = before == after && before % 2 == 0 ? before : 0;
  return global;
}

void Leave(JNIEnv* env, Slot& slot) {
  if (slot.readers.fetch_sub(1) != 1 || !slot.has_retired.load()) return;
  std::lock_guard<std::mutex> lock(g_replacing);
  DeleteRetiredIfNoReader(env, slot);
}

#if !defined(BRIVON_LEGACY)
void TakeDownloadItemClass(JNIEnv* env) {
  g_download_item_class.Release(env);
  LocalRef<jclass> cls(env, env->FindClass(kDownloadItemClassName));
  if (!cls) {
    // The ClassNotFoundError stays pending and reaches the registering caller.
    return;
  }
  g_download_item_class.Reset(env, cls.get());
}
#endif

}  // namespace

void SetHandler(JNIEnv* env, HandlerSlot slot, jobject handler) {
  Replace(env, SlotOf(slot), handler);
#if !defined(BRIVON_LEGACY)
  if (slot == HandlerSlot::kDownload) TakeDownloadItemClass(env);
#endif
}

jobject GetHandler(HandlerSlot slot) { return SlotOf(slot).ref.load(); }

jobject NewHandlerRef(JNIEnv* env, HandlerSlot slot, uint64_t* generation) {
  Slot& s = SlotOf(slot);
  uint64_t read_generation = 0;
  const jobject global = Enter(s, &read_generation);
  const jobject local = global != nullptr ? env->NewLocalRef(global) : nullptr;
  Leave(env, s);
  if (generation != nullptr) *generation = read_generation;
  return local;
}

HandlerLease::HandlerLease(JNIEnv* env, HandlerSlot slot) : env_(env), slot_(slot) {
  handler_ = Enter(SlotOf(slot), &generation_);
}

HandlerLease::~HandlerLease() { Leave(env_, SlotOf(slot_)); }

jclass GetDownloadItemClass() { return static_cast<jclass>(g_download_item_class.get()); }

void ReleaseHandlers(JNIEnv* env) {
  // Alphabetical by handler, as shutdown has always released them.
  for (HandlerSlot slot : {HandlerSlot::kContextMenu, HandlerSlot::kDisplay,
                           HandlerSlot::kDownload, HandlerSlot::kLifeSpan, HandlerSlot::kLoad,
                           HandlerSlot::kMessageRouter, HandlerSlot::kRender,
                           HandlerSlot::kRequest, HandlerSlot::kResource}) {
    Replace(env, SlotOf(slot), nullptr);
  }
  g_download_item_class.Release(env);
}

}  // namespace brivon
