// Serves one request from the Java ResourceResponse that the Java resource handler makes for
// its URL: status, type and length first, then the body, which Java writes straight into the
// engine's read buffer. Open and Read run on the engine's loading threads, GetResponseHeaders
// and Cancel on its IO thread; one request's calls come in order, except that the Cancel of an
// abandoned request may come while its Read still runs (see ResponseHold).
#pragma once

#include <atomic>

#include "engine/prelude.h"
#include "include/cef_resource_handler.h"
#include "resources/response_hold.h"

class MyResourceHandler : public CefResourceHandler {
 public:
  MyResourceHandler() = default;
  ~MyResourceHandler() override;

  // CefResourceHandler methods:
  bool Open(CefRefPtr<CefRequest> request, bool& handle_request,
            CefRefPtr<CefCallback> callback) override;
  void GetResponseHeaders(CefRefPtr<CefResponse> response, int64& response_length,
                          CefString& redirect_url) override;
  bool Read(void* data_out, int bytes_to_read, int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override;
  void Cancel() override;

 private:
  // Kept once Open has had the response opened and its status read.
  brivon::resources::ResponseHold response_;
  std::atomic<int> status_code_{200};

  IMPLEMENT_REFCOUNTING(MyResourceHandler);
};
