#ifndef CEFSIM_DRIVER_CEFSIM_RESOURCES_H_
#define CEFSIM_DRIVER_CEFSIM_RESOURCES_H_

// Requests served by scheme handler factories, as the network side of the browser process
// loads them. The engine's IO thread (one dedicated thread) looks the factory up (a factory
// registered for the address's exact host before the empty-domain one) and runs its Create,
// and the handler's GetResponseHeaders, ProcessRequest, ReadResponse and Cancel; Open, Skip
// and Read run on the engine's pool of loading threads, each call posted on its own, so one
// request's calls come in order but not always on one thread, and several requests run at
// once. Open and Read may finish later through their callbacks. Reads are offered
// kReadChunkBytes. Cancel comes exactly once for every handler, as its last call, after a
// completed request too; the engine lets the handler go on the IO thread right after it. A
// request the engine abandons is cancelled at once, even while its Read still runs.
//
// Pages make such requests too: a document requests the subresources it declares (see
// ServePage) whose addresses a factory serves, once it has committed, and a main-frame
// navigation to a factory's address is fetched through the factory before its document
// commits. Those requests are cancelled when their page goes (the frame's next document,
// the frame's removal, the browser's close) or their navigation is overtaken or stopped.

#include <string>
#include <vector>

#include "include/cef_base.h"
#include "include/internal/cef_types.h"

namespace cefsim {
namespace driver {

// What the engine offers each Read.
inline constexpr int kReadChunkBytes = 32 * 1024;

// What a page received for one request.
struct ResourceReceived {
  bool finished = false;   // the handler has had its Cancel and been let go
  bool offered = false;    // a factory matched and gave a handler
  bool handled = false;    // Open returned true with handle_request true
  int status = 0;
  CefString mime_type;
  CefString charset;
  int64 length = -1;       // as GetResponseHeaders gave it
  // The last address a handler's GetResponseHeaders redirected to (a 307). A followed
  // redirect restarts the request there, so the rest describes that address's response;
  // otherwise (a navigation's own fetch) the request ended with the 307.
  CefString redirect_url;
  int redirects = 0;       // redirects followed
  std::string body;
  int error = 0;           // 0, or the load's error code
  int reads = 0;           // Read calls made
  bool canceled = false;   // the engine abandoned the request before it ended
  // Time spent inside the client's calls, from the factory's Create to the last Read (Cancel
  // and the handler's release not counted), for benchmarks: all of them, and the Reads that
  // delivered bytes at once with their number.
  int64 handler_nanos = 0;
  int64 delivering_read_nanos = 0;
  int delivering_reads = 0;
};

// One request a browser's page or main-frame navigation made through a factory.
struct PageRequest {
  int id;  // for AwaitResource
  CefString url;
  cef_resource_type_t type;
  int64 frame_id;
};

// The browser's page requests so far, in the order they were made.
std::vector<PageRequest> PageRequests(int browser_id);

// Starts loading `url` for the browser (0: none) as a request of `type`; returns its id.
int LoadResource(int browser_id, const CefString& url, cef_resource_type_t type);
// The same with a "Range: bytes=<first_byte>-" header: the handler's Skip passes the bytes
// in front of it, between Open and GetResponseHeaders.
int LoadResourceFrom(int browser_id, const CefString& url, cef_resource_type_t type,
                     int64 first_byte);
// Abandons the request, as a page that goes away does: the handler's Cancel is posted to the
// IO thread at once, while a Read of it may still be running.
void CancelResource(int id);
// Waits up to timeout_ms for the request to end (its handler released); fills `out` either way.
// A finished request's result is taken: a second await of it finds nothing.
bool AwaitResource(int id, int timeout_ms, ResourceReceived* out);

// Waits until the work posted to the IO thread so far has run; false after timeout_ms.
bool AwaitIoThread(int timeout_ms);

// The engine's loading threads alive now. Threads idle for a while end, as the engine's pool
// lets its idle workers go; one counted as ended has fully ended.
int LoaderThreads();

}  // namespace driver
}  // namespace cefsim

#endif  // CEFSIM_DRIVER_CEFSIM_RESOURCES_H_
