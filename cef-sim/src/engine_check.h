#ifndef CEFSIM_SRC_ENGINE_CHECK_H_
#define CEFSIM_SRC_ENGINE_CHECK_H_

#include <cstddef>

namespace cefsim {

// The engine's two kinds of checks. A failed CHECK stops the engine in every build, so the
// stand-in stops the process the same way: a client fault the engine would reveal must not
// pass here. A failed DCHECK stops only the engine's debug builds; the shipping engine goes on
// and misbehaves, so the stand-in goes on too but counts the violation and reports it on
// standard error, where the test harnesses treat it as a failure.

// Stops the process (abort) with "cef-sim: FATAL engine check failed: <what>" when !ok.
void EngineCheck(bool ok, const char* what);

// Reports "cef-sim: engine contract violated: <what>" and counts it when !ok; returns ok, so
// that the caller can refuse the call as the release engine would (or go on where it does).
bool EngineContract(bool ok, const char* what);

// How many contract violations were counted in this process.
size_t ContractViolationCount();

}  // namespace cefsim

#endif  // CEFSIM_SRC_ENGINE_CHECK_H_
