#include "browser/browser_tables.h"

#include <optional>
#include <set>

#include "osr/view_rects.h"

namespace brivon {
namespace {

std::set<int64_t>& Closing() {
  static std::set<int64_t> closing;
  return closing;
}

// The first view rectangle of the browser Java is creating, until the engine names it.
std::optional<CefRect>& WaitingCreation() {
  static std::optional<CefRect> waiting;
  return waiting;
}

}  // namespace

int64_t BrowserId(const CefRefPtr<CefBrowser>& browser) {
  return static_cast<int64_t>(browser->GetIdentifier());
}

BrowserTable& Browsers() {
  static BrowserTable table;
  return table;
}

BrowserTable& ManagedBrowsers() {
  static BrowserTable table;
  return table;
}

CefRefPtr<CefBrowser> FindBrowser(int64_t id) {
  const auto found = Browsers().find(id);
  return found == Browsers().end() ? nullptr : found->second;
}

void StoreBrowser(BrowserTable& table, const CefRefPtr<CefBrowser>& browser) {
  table[BrowserId(browser)] = browser;
}

void MarkClosing(int64_t id) {
  if (Browsers().count(id) != 0) Closing().insert(id);
}

bool IsClosing(int64_t id) { return Closing().count(id) != 0; }

CreationInProgress::CreationInProgress(const CefRect& first_view) {
  WaitingCreation() = first_view;
}

CreationInProgress::~CreationInProgress() { WaitingCreation().reset(); }

bool ClaimCreation(const CefRefPtr<CefBrowser>& browser) {
  std::optional<CefRect>& waiting = WaitingCreation();
  if (!waiting) return false;
  const int64_t id = BrowserId(browser);
  SetViewRect(id, *waiting);
  waiting.reset();
  StoreBrowser(ManagedBrowsers(), browser);
  return true;
}

void ForgetBrowser(int64_t id) {
  Closing().erase(id);
  ManagedBrowsers().erase(id);
  Browsers().erase(id);
}

void ClearBrowserTables() {
  Closing().clear();
  ManagedBrowsers().clear();
  Browsers().clear();
}

}  // namespace brivon
