// Browsers by the id Java knows them by. Pumping thread only.
#pragma once

#include <cstdint>
#include <map>

#include "engine/prelude.h"
#include "include/cef_browser.h"

namespace brivon {

using BrowserTable = std::map<int64_t, CefRefPtr<CefBrowser>>;

// The engine's 32-bit identifier widened with its sign, as Java holds it.
int64_t BrowserId(const CefRefPtr<CefBrowser>& browser);

// Every browser the engine reported created and not yet closed.
BrowserTable& Browsers();
// Only the browsers Java created itself.
BrowserTable& ManagedBrowsers();

// The browser Java names with `id` (all 64 bits compared), or null.
CefRefPtr<CefBrowser> FindBrowser(int64_t id);

// Keeps `browser` under its id, releasing whatever the table held there.
void StoreBrowser(BrowserTable& table, const CefRefPtr<CefBrowser>& browser);

// The engine is past the point where the close could still be refused (the client agreed in
// DoClose): until it reports the browser closed it still works, but nothing more is sent to it
// on Java's behalf (input, drags). A close the page or DoClose refuses never gets here.
void MarkClosing(int64_t id);
bool IsClosing(int64_t id);

// A browser Java is creating. The engine names the new browser first in OnAfterCreated, from
// inside CreateBrowserSync, and may ask about it (its view rectangle) or have Java act on it
// before that call returns; so its entries are made there, by ClaimCreation, and never again
// afterwards (Java may have resized or even closed it meanwhile). One at a time.
class CreationInProgress {
 public:
  explicit CreationInProgress(const CefRect& first_view);
  ~CreationInProgress();
  CreationInProgress(const CreationInProgress&) = delete;
  CreationInProgress& operator=(const CreationInProgress&) = delete;
};

// From OnAfterCreated: gives the browser Java is creating its first view rectangle and its
// managed-table entry; false (and nothing) when no creation waits, as for popups.
bool ClaimCreation(const CefRefPtr<CefBrowser>& browser);

// Drops the id from both tables and the closing set, releasing the browsers they held.
void ForgetBrowser(int64_t id);

// Drops both tables' entries and the closing set, releasing the browsers.
void ClearBrowserTables();

}  // namespace brivon
