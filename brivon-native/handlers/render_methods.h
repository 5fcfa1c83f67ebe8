// The render handler's methods that run for every frame or often (paint, popup, cursor): their
// ids are kept per handler class until shutdown lets them go (ForgetRenderMethods). The rarer
// drag methods are looked up on each call. The engine's UI thread (the pumping thread) only.
#pragma once

#include <jni.h>

#include "jni/kept_method.h"

namespace brivon {

enum class RenderMethod { kPaint, kPopupShow, kCursorChange };

KeptMethod& KeptRenderMethod(RenderMethod method);
void ForgetRenderMethods(JNIEnv* env);

}  // namespace brivon
