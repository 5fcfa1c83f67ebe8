#include "handlers/render_methods.h"

#include <initializer_list>

namespace brivon {
namespace {

KeptMethod g_paint("onPaint", "(JZIILjava/nio/ByteBuffer;[I)V");
KeptMethod g_popup_show("onPopupShow", "(JZ)V");
KeptMethod g_cursor_change("onCursorChange", "(JI)V");

}  // namespace

KeptMethod& KeptRenderMethod(RenderMethod method) {
  switch (method) {
    case RenderMethod::kPaint:
      return g_paint;
    case RenderMethod::kPopupShow:
      return g_popup_show;
    case RenderMethod::kCursorChange:
      break;
  }
  return g_cursor_change;
}

void ForgetRenderMethods(JNIEnv* env) {
  for (RenderMethod method :
       {RenderMethod::kPaint, RenderMethod::kPopupShow, RenderMethod::kCursorChange}) {
    KeptRenderMethod(method).Forget(env);
  }
}

}  // namespace brivon
