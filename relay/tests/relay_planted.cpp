// A library that does nothing: the search-path test plants it where the relay must not look.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
