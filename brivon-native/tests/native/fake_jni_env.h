// A fake JNI environment that keeps the books of global and weak references and of method
// lookups, which a JVM does not show. Fake objects are addresses; each names its class in
// `classes`. A lookup of a method named in `missing` fails, as for a class without it.
#pragma once

#include <jni.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jni_function.h"

namespace brivon_test {

struct FakeEnv {
  JNINativeInterface_ functions{};
  JNIEnv env{};
  // Live references and what each refers to.
  static inline std::map<jobject, jobject> globals;
  static inline std::map<jobject, jobject> weaks;
  // The class of each fake object.
  static inline std::map<jobject, jclass> classes;
  // "class-address name" of every GetMethodID call, in order.
  static inline std::vector<std::string> lookups;
  static inline uintptr_t next_ref = 0x1000;
  static inline char item_class = 0;
  static inline std::set<std::string> missing;
  // GetObjectClass calls.
  static inline int class_queries = 0;

  FakeEnv() {
    functions.FindClass = JniFunction([](JNIEnv*, const char*) -> jclass {
      return reinterpret_cast<jclass>(&item_class);
    });
    functions.NewGlobalRef = JniFunction([](JNIEnv*, jobject object) -> jobject {
      return Add(globals, object);
    });
    functions.DeleteGlobalRef = JniFunction([](JNIEnv*, jobject ref) { globals.erase(ref); });
    functions.NewWeakGlobalRef = JniFunction([](JNIEnv*, jobject object) -> jweak {
      return Add(weaks, object);
    });
    functions.DeleteWeakGlobalRef = JniFunction([](JNIEnv*, jweak ref) { weaks.erase(ref); });
    functions.DeleteLocalRef = JniFunction([](JNIEnv*, jobject) {});
    functions.ExceptionCheck = JniFunction([](JNIEnv*) -> jboolean { return JNI_FALSE; });
    functions.IsSameObject = JniFunction([](JNIEnv*, jobject a, jobject b) -> jboolean {
      return Target(a) == Target(b);
    });
    functions.GetObjectClass = JniFunction([](JNIEnv*, jobject object) -> jclass {
      ++class_queries;
      return classes.at(Target(object));
    });
    functions.GetMethodID = JniFunction([](JNIEnv*, jclass cls, const char* name, const char*) -> jmethodID {
      lookups.push_back(std::to_string(reinterpret_cast<uintptr_t>(Target(cls))) + " " + name);
      if (missing.count(name) != 0) return nullptr;
      return reinterpret_cast<jmethodID>(next_ref += 8);
    });
    env.functions = &functions;
    globals.clear();
    weaks.clear();
    classes.clear();
    lookups.clear();
    missing.clear();
    class_queries = 0;
  }

  static jobject Add(std::map<jobject, jobject>& refs, jobject object) {
    jobject ref = reinterpret_cast<jobject>(next_ref += 8);
    refs[ref] = object;
    return ref;
  }
  // What a reference refers to; a fake object stands for itself.
  static jobject Target(jobject ref) {
    auto global = globals.find(ref);
    if (global != globals.end()) return global->second;
    auto weak = weaks.find(ref);
    return weak != weaks.end() ? weak->second : ref;
  }
  static size_t LookupsOf(const std::string& name) {
    size_t count = 0;
    for (const std::string& lookup : lookups) count += lookup.size() >= name.size() &&
        lookup.compare(lookup.size() - name.size(), name.size(), name) == 0;
    return count;
  }
};

}  // namespace brivon_test
