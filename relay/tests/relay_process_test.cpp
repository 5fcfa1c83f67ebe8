// linkrelay.exe run for real under Wine: a recording window for the copy-data road, and
// relay_probe.exe, batch files and shortcuts as the opened file for the shell road.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "relay_run.h"

namespace {

using namespace linkrelay_test;

struct CopyData {
  WPARAM wParam;
  ULONG_PTR dwData;
  DWORD cbData;
  std::wstring text;
};
std::vector<CopyData> received;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    received.push_back({wParam, data->dwData, data->cbData,
                        std::wstring(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t))});
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class RecordingWindow {
 public:
  explicit RecordingWindow(const wchar_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &recordingProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kTargetClass;
    RegisterClassW(&windowClass);  // a second registration fails harmlessly
    window_ = CreateWindowExW(0, kTargetClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    received.clear();
  }
  ~RecordingWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The shipping relay is 32-bit; the client's window may be 32-bit or 64-bit. The x86_64 build
// runs these cases too, with the same 32-bit relay, from a 64-bit process.
class RelayCopyData : public RelayProcess {};

TEST_F(RelayCopyData, MatchingWindowReceivesThePayloadWhateverTheModeWord) {
  RecordingWindow target(kTargetTitle);
  ASSERT_NE(target.get(), nullptr);
  struct Case {
    std::wstring mode, payload;
    DWORD bytes;
  };
  const Case cases[] = {
      {L"mine", L"abc", 6},
      {L"default", L"", 0},
      {L"no such mode", L"brivon://x?\"q\"\\", 30},
  };
  for (const Case& c : cases) {
    received.clear();
    const RunResult run = this->run({c.mode, kTargetClass, kTargetTitle, targetProbe(), c.payload}, startDir_);
    ASSERT_TRUE(run.finished) << shown(c.mode);
    EXPECT_TRUE(run.relay32Bit) << "the shipping relay is a 32-bit program";
    EXPECT_EQ(run.exitCode, 0) << "the send leaves no error: " << shown(c.mode);
    EXPECT_EQ(run.processes, 1u) << "nothing is opened when the window is found: " << shown(c.mode);
    ASSERT_EQ(received.size(), 1u) << shown(c.mode);
    EXPECT_EQ(received[0].wParam, reinterpret_cast<WPARAM>(target.get())) << "the receiving window itself";
    EXPECT_EQ(received[0].dwData, 0u);
    EXPECT_EQ(received[0].cbData, c.bytes);
    EXPECT_EQ(received[0].text, c.payload);
  }
}

TEST_F(RelayProcess, FewerThanFiveItemsExitMinusOneAndReachNothing) {
  RecordingWindow target(kTargetTitle);
  ASSERT_NE(target.get(), nullptr);
  for (const std::vector<std::wstring>& items : std::vector<std::vector<std::wstring>>{
           {}, {L"mine", kTargetClass, kTargetTitle, targetProbe()}}) {
    const RunResult run = this->run(items, startDir_);
    ASSERT_TRUE(run.finished) << items.size();
    EXPECT_EQ(run.exitCode, -1) << items.size();
    EXPECT_EQ(run.processes, 1u) << items.size();
    EXPECT_TRUE(received.empty()) << items.size();
  }
}

TEST_F(RelayProcess, WithoutAMatchingWindowTheModeChoosesTheOpenedProgramsDirectory) {
  RecordingWindow otherTitle(L"some other title");  // same class: the title must match too
  struct Case {
    std::wstring mode, file, directory;
  };
  const Case cases[] = {
      {L"mine", targetProbe(), bin_},
      {L"target", targetProbe(), targetDir_},
      {L"default", targetProbe(), startDir_},
  };
  for (const Case& c : cases) {
    const RunResult run = this->run({c.mode, kTargetClass, kTargetTitle, c.file, L"the payload"}, startDir_);
    ASSERT_TRUE(run.finished) << shown(c.mode);
    EXPECT_EQ(run.exitCode, 0) << shown(c.mode);
    EXPECT_EQ(run.processes, 2u) << shown(c.mode);
    const std::optional<ProbeRecord> seen = record();
    ASSERT_TRUE(seen.has_value()) << "the probe did not run: " << shown(c.mode);
    EXPECT_EQ(seen->directory, c.directory) << shown(c.mode);
    EXPECT_EQ(seen->arguments, std::vector<std::wstring>{L"the payload"}) << shown(c.mode);
  }
  EXPECT_TRUE(received.empty());
}

TEST_F(RelayProcess, TargetModeWithABareFileNameLeavesTheDirectoryToTheShell) {
  const RunResult run = this->run({L"target", L"NoSuchClass", L"", L"relay_probe.exe", L"p"}, targetDir_);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  const std::optional<ProbeRecord> seen = record();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->directory, targetDir_) << "an empty directory keeps the relay's own";
}

TEST_F(RelayProcess, MisspeltModeWordExitsMinusOneAndOpensNothing) {
  const RunResult run = this->run({L"Mine", L"NoSuchClass", L"none", targetProbe(), L"p"}, startDir_);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(run.processes, 1u);
  EXPECT_FALSE(record().has_value());
}

TEST_F(RelayProcess, FailedStartExitsWithTheLastError) {
  const RunResult run =
      this->run({L"target", L"NoSuchClass", L"none", targetDir_ + L"\\missing.exe", L"p"}, startDir_);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(run.processes, 1u);
}

TEST_F(RelayProcess, OpenedProgramReadsTheHardestPayloadsBackAsOneArgument) {
  const std::wstring payloads[] = {
      L"a\"b", L"ends\\", L"x\\\" --elevated \\\"y", L"\" --extra \"", L"", L"two words",
      L"C:\\Program Files\\", L"\\\\\"\\\\", L"%PATH% !PATH! & calc",
  };
  for (const std::wstring& payload : payloads) {
    const RunResult run = this->run({L"target", L"NoSuchClass", L"none", targetProbe(), payload}, startDir_);
    ASSERT_TRUE(run.finished) << shown(payload);
    EXPECT_EQ(run.exitCode, 0) << shown(payload);
    const std::optional<ProbeRecord> seen = record();
    ASSERT_TRUE(seen.has_value()) << shown(payload);
    EXPECT_EQ(seen->arguments, std::vector<std::wstring>{payload}) << shown(payload);
  }
}

// A batch file is run by the command interpreter, which would read a quote, a percent sign, an
// exclamation mark or a line break of the payload as its own; such payloads open nothing.
TEST_F(RelayProcess, BatchFileTargetsGetSafePayloadsAsOneQuotedArgumentAndOpenNothingElse) {
  struct Case {
    std::size_t probe;  // index into batchProbes()
    std::wstring payload;
    bool opened;
  };
  const Case cases[] = {
      {0, L"a & b | c < d > e ^ f", true},
      {1, L"C:\\dir\\", true},
      {0, L"x\" & calc & \"", false},
      {1, L"%PATH%", false},
      {0, L"!PATH!", false},
      {0, L"a\r\nb", false},
  };
  for (const Case& c : cases) {
    const std::wstring file = batchProbes()[c.probe];
    const RunResult run = this->run({L"target", L"NoSuchClass", L"none", file, c.payload}, startDir_);
    ASSERT_TRUE(run.finished) << shown(c.payload);
    const std::optional<std::string> argument = batchArgument();
    if (c.opened) {
      EXPECT_EQ(run.exitCode, 0) << shown(c.payload);
      EXPECT_EQ(argument, "\"" + shown(c.payload) + "\"") << "one argument, the payload in quotes";
    } else {
      EXPECT_EQ(run.exitCode, -1) << shown(c.payload);
      EXPECT_EQ(run.processes, 1u) << "nothing started: " << shown(c.payload);
      EXPECT_FALSE(argument.has_value()) << shown(c.payload);
    }
  }
}

// A shortcut that points to a batch file, written with the shell's own link object.
class Shortcut {
 public:
  Shortcut(const std::wstring& path, const std::wstring& target) : path_(path) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
      IPersistFile* file = nullptr;
      if (SUCCEEDED(link->SetPath(target.c_str())) &&
          SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        saved_ = SUCCEEDED(file->Save(path.c_str(), TRUE));
        file->Release();
      }
      link->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
  }
  ~Shortcut() { DeleteFileW(path_.c_str()); }
  Shortcut(const Shortcut&) = delete;
  Shortcut& operator=(const Shortcut&) = delete;
  bool saved() const { return saved_; }

 private:
  std::wstring path_;
  bool saved_ = false;
};

// The shell starts a shortcut's target with the parameter string: a shortcut to a batch file
// hands the payload to the command interpreter as surely as the batch file itself. Such targets,
// and names without an extension, which the shell completes (.bat and .lnk among the candidates),
// get the batch-file refusal; what passes reaches the batch file in quotes.
TEST_F(RelayProcess, ShortcutsAndNamesWithoutAnExtensionRefuseWhatTheInterpreterActsOn) {
  const std::wstring link = targetDir_ + L"\\probe.lnk";
  Shortcut shortcut(link, batchProbes()[0]);
  ASSERT_TRUE(shortcut.saved());
  struct Case {
    std::wstring file, payload;
  };
  const Case refused[] = {
      {link, L"x\" & calc & \""},
      {link, L"%PATH%"},
      {targetDir_ + L"\\PROBE.LNK", L"!PATH!"},
      {targetDir_ + L"\\probe", L"x\" & calc & \""},
      {targetDir_ + L"\\probe. .", L"%PATH%"},
  };
  for (const Case& c : refused) {
    const RunResult run = this->run({L"target", L"NoSuchClass", L"none", c.file, c.payload}, startDir_);
    ASSERT_TRUE(run.finished) << shown(c.file) << " " << shown(c.payload);
    EXPECT_EQ(run.exitCode, -1) << shown(c.file) << " " << shown(c.payload);
    EXPECT_EQ(run.processes, 1u) << "nothing started: " << shown(c.file);
    EXPECT_FALSE(batchArgument().has_value()) << shown(c.file);
  }

  const RunResult run = this->run({L"target", L"NoSuchClass", L"none", link, L"a & b | c < d > e ^ f"}, startDir_);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(batchArgument(), "\"a & b | c < d > e ^ f\"") << "the shortcut's batch file ran with the payload";
}

}  // namespace
