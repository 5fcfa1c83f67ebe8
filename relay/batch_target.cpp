#include "batch_target.h"

#include <cwctype>

namespace linkrelay {
namespace {

bool equalsIgnoringCase(const std::wstring& text, const wchar_t* lower) {
  std::size_t i = 0;
  for (; i < text.size() && lower[i] != L'\0'; ++i) {
    if (static_cast<wchar_t>(std::towlower(text[i])) != lower[i]) {
      return false;
    }
  }
  return i == text.size() && lower[i] == L'\0';
}

// The extension of the last element, dot included; empty when it has none.
std::wstring extensionOf(const std::wstring& path) {
  const std::size_t lastKept = path.find_last_not_of(L". ");
  if (lastKept == std::wstring::npos) {
    return std::wstring();
  }
  const std::wstring name = path.substr(0, lastKept + 1);
  const std::size_t elementStart = name.find_last_of(L"\\/:");
  const std::size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos || (elementStart != std::wstring::npos && dot < elementStart)) {
    return std::wstring();
  }
  return name.substr(dot);
}

}  // namespace

TargetKind classifyTarget(const std::wstring& path) {
  const std::wstring extension = extensionOf(path);
  if (equalsIgnoringCase(extension, L".bat") || equalsIgnoringCase(extension, L".cmd")) {
    return TargetKind::kBatchFile;
  }
  if (extension.empty() || equalsIgnoringCase(extension, L".lnk") || equalsIgnoringCase(extension, L".pif")) {
    return TargetKind::kMayBeInterpreted;
  }
  return TargetKind::kProgram;
}

bool isSafeBatchPayload(const std::wstring& payload) {
  return payload.find_first_of(L"\"%!\r\n") == std::wstring::npos;
}

std::wstring quoteBatchParameter(const std::wstring& payload) { return L"\"" + payload + L"\""; }

}  // namespace linkrelay
