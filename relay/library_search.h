// Where the relay's process looks for libraries. It runs elevated, and the shell and COM load
// libraries by name that are not all known to the system; from a folder the user can write to
// (the relay's own, the working directory), a planted one would run elevated.
#pragma once

namespace linkrelay {

// Limits library loading to the system directory and drops the working directory from the
// search. Call it first, before anything loads a library. Returns false, with the last error
// set, when the system offers the limit and refuses it.
bool restrictLibrarySearch();

}  // namespace linkrelay
