#include "relay_run.h"

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "parameter_quote.h"

namespace linkrelay_test {
namespace {

std::wstring ownDirectory() {
  wchar_t path[MAX_PATH];
  const std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L"\\/"));
}

// The relay to run: the one beside this program, or the one BRIVON_RELAY_PROGRAM names (the
// shipping i686 relay for a 64-bit test program). A host path reads as one on Wine's drive Z:.
std::wstring relayProgram(const std::wstring& besideSelf) {
  wchar_t named[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"BRIVON_RELAY_PROGRAM", named, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return besideSelf + L"\\linkrelay.exe";
  }
  std::wstring path(named, length);
  if (path[0] == L'/') {
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

// Wine's CreateProcessW fails with ERROR_INTERNAL_ERROR when the new process ended before it
// told the Wine server that its start-up was done, which it does before the program's first
// instruction: the relay never ran, so nothing it does can be the cause. That start is tried
// again, at most twice more and said on standard error; every other failure counts at once.
bool startSuspended(const std::wstring& program, const std::wstring& commandLine, const std::wstring& directory,
                    PROCESS_INFORMATION& process) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring line = commandLine;  // CreateProcessW may write into it
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                       directory.c_str(), &startup, &process)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == kAttempts) {
      SetLastError(error);
      return false;
    }
    std::fprintf(stderr, "the relay died in Wine's start-up before it ran (attempt %d); starting it again\n", attempt);
  }
}

}  // namespace

RelayProcess::RelayProcess() : bin_(ownDirectory()) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  base_ = std::wstring(temp) + L"linkrelay-test-" + std::to_wstring(GetCurrentProcessId());
  startDir_ = base_ + L"\\start";
  targetDir_ = base_ + L"\\target";
  record_ = base_ + L"\\record.bin";
  CreateDirectoryW(base_.c_str(), nullptr);
  CreateDirectoryW(startDir_.c_str(), nullptr);
  CreateDirectoryW(targetDir_.c_str(), nullptr);
  CopyFileW((bin_ + L"\\relay_probe.exe").c_str(), targetProbe().c_str(), FALSE);
  SetEnvironmentVariableW(kProbeRecordVariable, record_.c_str());
  // The batch probes write their first argument as the interpreter gives it, quotes and all,
  // without ever leaving it unquoted on a command line of their own.
  for (const std::wstring& batch : batchProbes()) {
    std::ofstream(batch.c_str(), std::ios::binary) << "@echo %1>\"%BRIVON_RELAY_PROBE_RECORD%.txt\"\r\n";
  }
}

RelayProcess::~RelayProcess() {
  DeleteFileW(record_.c_str());
  DeleteFileW(batchRecord().c_str());
  for (const std::wstring& batch : batchProbes()) {
    DeleteFileW(batch.c_str());
  }
  DeleteFileW(targetProbe().c_str());
  RemoveDirectoryW(startDir_.c_str());
  RemoveDirectoryW(targetDir_.c_str());
  RemoveDirectoryW(base_.c_str());
}

std::optional<std::string> RelayProcess::batchArgument() const {
  std::ifstream in(batchRecord().c_str(), std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

RunResult RelayProcess::run(const std::vector<std::wstring>& items, const std::wstring& workingDirectory) {
  DeleteFileW(record_.c_str());
  DeleteFileW(batchRecord().c_str());
  const std::wstring relay = relayProgram(bin_);
  std::wstring commandLine = L"\"" + relay + L"\"";
  for (const std::wstring& item : items) {
    commandLine += L" " + linkrelay::quoteParameter(item);
  }

  RunResult result;
  Handle job(CreateJobObjectW(nullptr, nullptr));
  Handle port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job.get(), port.get()};
  if (!SetInformationJobObject(job.get(), JobObjectAssociateCompletionPortInformation, &association,
                               sizeof association)) {
    ADD_FAILURE() << "no completion port for the job: " << GetLastError();
    return result;
  }
  PROCESS_INFORMATION process{};
  const ULONGLONG start = GetTickCount64();
  if (!startSuspended(relay, commandLine, workingDirectory, process)) {
    ADD_FAILURE() << "cannot start the relay " << shown(relay) << ": " << GetLastError();
    return result;
  }
  Handle relayProcess(process.hProcess);
  Handle relayThread(process.hThread);
  AssignProcessToJobObject(job.get(), relayProcess.get());
  BOOL wow64 = FALSE;
  result.relay32Bit = IsWow64Process(relayProcess.get(), &wow64) && wow64;
  ResumeThread(relayThread.get());

  const ULONGLONG deadline = start + kRunBoundMs;
  auto remaining = [deadline] {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? DWORD{0} : static_cast<DWORD>(deadline - now);
  };
  for (;;) {
    const DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, remaining(), QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) {
      break;
    }
    if (wait != WAIT_OBJECT_0 + 1) {
      ADD_FAILURE() << "the relay did not end within the bound";
      TerminateJobObject(job.get(), 1);
      return result;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }
  result.milliseconds = GetTickCount64() - start;
  DWORD code = 0;
  GetExitCodeProcess(relayProcess.get(), &code);
  result.exitCode = static_cast<int>(code);

  for (;;) {
    DWORD event = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    if (!GetQueuedCompletionStatus(port.get(), &event, &key, &detail, remaining())) {
      ADD_FAILURE() << "the processes of the run did not end within the bound";
      TerminateJobObject(job.get(), 1);
      return result;
    }
    if (event == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
      break;
    }
  }
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  QueryInformationJobObject(job.get(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr);
  result.processes = accounting.TotalProcesses;
  result.finished = true;
  return result;
}

}  // namespace linkrelay_test
