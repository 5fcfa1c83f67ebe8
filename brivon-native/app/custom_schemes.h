// The custom schemes of every process: the engine copies nothing between processes, so the
// browser process and each child process register the same list through their own
// application. A renderer that lacked one would treat its pages as of an unknown scheme, with
// an opaque origin: no storage, requests refused.
#pragma once

#include "engine/prelude.h"
#include "include/cef_scheme.h"

namespace brivon {

inline void RegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) {
  constexpr int kOptions = CEF_SCHEME_OPTION_STANDARD | CEF_SCHEME_OPTION_CORS_ENABLED;
  for (const char* scheme : {"jar", "platform", "brivon"}) registrar->AddCustomScheme(scheme, kOptions);
}

}  // namespace brivon
