// Fake JNI function tables for the native tests. The tables hold JNICALL functions, which on
// 32-bit Windows are stdcall; a lambda converts only to an ordinary function pointer, so each
// test lambda is reached through a JNICALL thunk of its own.
#pragma once

#include <jni.h>

namespace brivon_test {

template <typename Lambda, typename Result, typename... Args>
struct JniThunk {
  static inline Result (*plain)(Args...) = nullptr;
  static Result JNICALL Call(Args... args) { return plain(args...); }
};

template <typename Lambda, typename Method>
struct JniThunkOf;
template <typename Lambda, typename Result, typename... Args>
struct JniThunkOf<Lambda, Result (Lambda::*)(Args...) const> {
  using Type = JniThunk<Lambda, Result, Args...>;
};

// A JNICALL function that calls the captureless lambda.
template <typename Lambda>
auto JniFunction(Lambda lambda) {
  using Thunk = typename JniThunkOf<Lambda, decltype(&Lambda::operator())>::Type;
  Thunk::plain = lambda;
  return &Thunk::Call;
}

}  // namespace brivon_test
