// Files to open that reach the command interpreter. The shell runs batch files through it, which
// reads the parameter string by its own rules: inside double quotes it still ends the quoted
// stretch at the next quote, expands %NAME% (and !NAME! where delayed expansion is on), and ends
// the command at a line break; every other character (& | < > ^ included) is plain text.
//
// Not only names ending in .bat or .cmd get there. A shortcut (.lnk, and .pif, the older kind)
// starts its target, which may be a batch file, with the link's own arguments followed by the
// parameter string. A name without an extension is completed by the shell with the program
// extensions (.pif, .com, .bat, .cmd, .lnk, .exe) and so may name either.
#pragma once

#include <string>

namespace linkrelay {

enum class TargetKind {
  kProgram,          // its parameter string is read by the standard command-line splitting
  kBatchFile,        // read by the command interpreter
  kMayBeInterpreted  // a shortcut or a name the shell completes: either of the two
};

// What the path names, by its last element's extension in any case, with the trailing dots and
// spaces that the file system drops from a name left out.
TargetKind classifyTarget(const std::wstring& path);

// True when the payload holds none of the characters the interpreter acts on inside quotes.
bool isSafeBatchPayload(const std::wstring& payload);

// The payload in double quotes, unescaped: the interpreter takes backslashes as they are, and
// a safe payload holds no quote to escape.
std::wstring quoteBatchParameter(const std::wstring& payload);

}  // namespace linkrelay
