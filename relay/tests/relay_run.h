// Runs the shipping linkrelay.exe for real under Wine, for the process tests: each run sits in a
// job object, so the test knows when the relay and whatever it started have ended, and how many
// processes that was. relay_probe.exe and two batch files stand ready as files to open.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "probe_record.h"

namespace linkrelay_test {

constexpr DWORD kRunBoundMs = 30000;
constexpr wchar_t kTargetClass[] = L"BrivonRelayTestTarget";
constexpr wchar_t kTargetTitle[] = L"Brivon relay target";

inline std::string shown(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

struct RunResult {
  bool finished = false;
  int exitCode = 0;
  DWORD processes = 0;  // the relay and everything it started
  ULONGLONG milliseconds = 0;  // from the start to the relay's end
  bool relay32Bit = false;     // the relay ran as a 32-bit process on 64-bit Windows
};

class RelayProcess : public ::testing::Test {
 protected:
  RelayProcess();
  ~RelayProcess() override;

  std::wstring targetProbe() const { return targetDir_ + L"\\relay_probe.exe"; }
  std::vector<std::wstring> batchProbes() const { return {targetDir_ + L"\\probe.bat", targetDir_ + L"\\Probe.CMD"}; }
  std::wstring batchRecord() const { return record_ + L".txt"; }

  // The batch probe's record: its first argument as the interpreter gave it, quotes and all,
  // or nothing when it did not run.
  std::optional<std::string> batchArgument() const;
  std::optional<ProbeRecord> record() const { return readProbeRecord(record_); }

  // Runs the relay with the items in the working directory, dispatching the messages sent to
  // this thread's windows meanwhile, and waits until every process of the run has ended.
  RunResult run(const std::vector<std::wstring>& items, const std::wstring& workingDirectory);

  std::wstring bin_, base_, startDir_, targetDir_, record_;
};

}  // namespace linkrelay_test
