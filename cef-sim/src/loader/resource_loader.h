#ifndef CEFSIM_SRC_LOADER_RESOURCE_LOADER_H_
#define CEFSIM_SRC_LOADER_RESOURCE_LOADER_H_

#include <functional>

#include "cefsim/resources.h"
#include "include/cef_frame.h"

namespace cefsim {

// Redirects a request or navigation follows before it fails with ERR_TOO_MANY_REDIRECTS, as
// the network stack's limit; without one a handler that redirects to itself loads forever.
constexpr int kMaxRedirects = 20;

// One request for the network side, from a page or a navigation.
struct LoadOrder {
  int browser_id = 0;
  // The frame the request is made for; null: the browser's main frame, as it is when the
  // loader thread starts.
  CefRefPtr<CefFrame> frame;
  CefString url;
  cef_resource_type_t type = RT_SUB_RESOURCE;
  // The first byte wanted ("Range: bytes=N-"); -1: the whole body.
  int64 range_from = -1;
  // A page's or navigation's own request, listed by driver::PageRequests.
  bool for_page = false;
  // A redirect from GetResponseHeaders is followed within the request (a new handler for the
  // new address), as for a page's subresources; false: the request ends with it reported, for
  // a navigation, which asks OnBeforeBrowse again before it follows.
  bool follow_redirects = true;
  // Asked on the IO and loading threads before each step: true once nobody wants the
  // response any more (the page went, the navigation was overtaken). The request is then
  // abandoned.
  std::function<bool()> abandoned;
  // Runs once the handler has had its Cancel and been let go, with what arrived (on the IO
  // thread, or on a loading thread whose Read was still running).
  std::function<void(const driver::ResourceReceived&)> finished;
};

// True when a registered factory's scheme and domain match the address, so that a request
// for it goes to the factory first.
bool FactoryServes(const CefString& url);

// True when the address names a scheme of its own (not one the engine itself serves), so that
// only a factory can answer it: without one the request fails with ERR_UNKNOWN_URL_SCHEME.
bool CustomSchemeAddress(const CefString& url);

// Starts the request (its factory is asked on the IO thread); its id is what
// driver::AwaitResource takes.
int StartLoad(LoadOrder order);

}  // namespace cefsim

#endif  // CEFSIM_SRC_LOADER_RESOURCE_LOADER_H_
