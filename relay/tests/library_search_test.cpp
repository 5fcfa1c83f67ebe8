// The relay's library search, restricted in this process as the relay restricts it in its own:
// a library planted in the working directory or beside the program is found before and not
// after; the system's own libraries still load. One process for the whole test: the restriction
// cannot be undone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "library_search.h"

namespace {

constexpr wchar_t kPlanted[] = L"relay_planted.dll";
constexpr wchar_t kPlantedInWorkingDirectory[] = L"relay_planted_cwd.dll";

std::wstring ownDirectory() {
  wchar_t path[MAX_PATH];
  const std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L"\\/"));
}

// Loads the library by name alone, as the shell and COM do, and says whether it was found.
bool loadsByName(const wchar_t* name, DWORD* error = nullptr) {
  HMODULE module = LoadLibraryW(name);
  if (error != nullptr) *error = module == nullptr ? GetLastError() : 0;
  if (module == nullptr) return false;
  FreeLibrary(module);
  return true;
}

TEST(LibrarySearch, PlantedLibrariesAreFoundBeforeTheRestrictionAndNotAfter) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring working = std::wstring(temp) + L"linkrelay-search-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring plantedThere = working + L"\\" + kPlantedInWorkingDirectory;
  CreateDirectoryW(working.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((ownDirectory() + L"\\" + kPlanted).c_str(), plantedThere.c_str(), FALSE));
  ASSERT_TRUE(SetCurrentDirectoryW(working.c_str()));

  // The fixture plants what an unrestricted search finds.
  ASSERT_TRUE(loadsByName(kPlanted)) << "beside the program";
  ASSERT_TRUE(loadsByName(kPlantedInWorkingDirectory)) << "in the working directory";

  ASSERT_TRUE(linkrelay::restrictLibrarySearch()) << GetLastError();
  DWORD error = 0;
  EXPECT_FALSE(loadsByName(kPlanted, &error)) << "beside the program";
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(loadsByName(kPlantedInWorkingDirectory, &error)) << "in the working directory";
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_TRUE(loadsByName(L"version.dll")) << "a system library";

  SetCurrentDirectoryW(temp);
  DeleteFileW(plantedThere.c_str());
  RemoveDirectoryW(working.c_str());
}

}  // namespace
