#include "src/engine_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace cefsim {
namespace {

std::atomic<size_t> g_violations{0};

}  // namespace

void EngineCheck(bool ok, const char* what) {
  if (ok) {
    return;
  }
  std::fprintf(stderr, "cef-sim: FATAL engine check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

bool EngineContract(bool ok, const char* what) {
  if (!ok) {
    g_violations.fetch_add(1);
    std::fprintf(stderr, "cef-sim: engine contract violated: %s\n", what);
    std::fflush(stderr);
  }
  return ok;
}

size_t ContractViolationCount() {
  return g_violations.load();
}

}  // namespace cefsim
