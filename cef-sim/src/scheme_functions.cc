#include <algorithm>
#include <vector>

#include "include/cef_scheme.h"
#include "src/engine.h"
#include "src/loader/io_thread.h"
#include "src/lower_ascii.h"
#include "src/scheme_names.h"

namespace {

// Runs on the IO thread, where the engine keeps its table of factories. One registration per
// scheme and domain: a factory for a pair that has one replaces it in place, so the order
// stays that of the pairs' first appearance, and a null factory removes it. Registrations
// that reach the IO thread after shutdown are dropped.
void ApplyRegistration(const CefString& scheme, const CefString& domain,
                       CefRefPtr<CefSchemeHandlerFactory> factory) {
  // Released outside the lock: the last release runs client code.
  CefRefPtr<CefSchemeHandlerFactory> dropped;
  {
    std::lock_guard<std::mutex> lock(cefsim::EngineMutex());
    cefsim::EngineState& state = cefsim::State();
    if (!state.running()) {
      dropped = factory;
    } else {
      auto same = std::find_if(state.factories.begin(), state.factories.end(),
                               [&](const cefsim::SchemeRegistration& r) {
                                 return r.scheme == scheme && r.domain == domain;
                               });
      if (same == state.factories.end()) {
        if (factory)
          state.factories.push_back(cefsim::SchemeRegistration{scheme, domain, factory});
      } else {
        dropped = same->factory;
        if (factory)
          same->factory = factory;
        else
          state.factories.erase(same);
      }
    }
  }
}

// The engine applies a registration on its IO thread a moment after the call returns; a call
// made off the UI thread first passes through the UI thread's queue.
void PostRegistrationWork(bool on_ui_thread, std::function<void()> work) {
  if (on_ui_thread)
    cefsim::PostToIo(std::move(work));
  else
    cefsim::UiQueue().Post([work] { cefsim::PostToIo(work); }, cefsim::Clock::duration::zero());
}

}  // namespace

// A domain counts only for a standard scheme; for any other the registration is for every
// host, whatever domain it names.
bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name,
                                     const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  if (scheme_name.empty())
    return false;
  CefString scheme = cefsim::LowerAscii(scheme_name);
  CefString domain;
  bool on_ui_thread;
  {
    std::lock_guard<std::mutex> lock(cefsim::EngineMutex());
    cefsim::EngineState& state = cefsim::State();
    if (!state.running())
      return false;
    if (cefsim::IsStandardScheme(scheme, state.custom_schemes))
      domain = cefsim::LowerAscii(domain_name);
    on_ui_thread = state.on_ui_thread();
  }
  PostRegistrationWork(on_ui_thread,
                       [scheme, domain, factory] { ApplyRegistration(scheme, domain, factory); });
  return true;
}

bool CefClearSchemeHandlerFactories() {
  bool on_ui_thread;
  {
    std::lock_guard<std::mutex> lock(cefsim::EngineMutex());
    if (!cefsim::State().running())
      return false;
    on_ui_thread = cefsim::State().on_ui_thread();
  }
  PostRegistrationWork(on_ui_thread, [] {
    std::vector<cefsim::SchemeRegistration> cleared;
    std::lock_guard<std::mutex> lock(cefsim::EngineMutex());
    cleared.swap(cefsim::State().factories);
    // `cleared` is destroyed after the lock is let go (declared first).
  });
  return true;
}
