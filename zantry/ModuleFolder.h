#pragma once

#include <string>

// A path as the system takes it: wide on Windows, so that no folder's name is lost on the way.
#ifdef _WIN32
using PathText = std::wstring;
#else
using PathText = std::string;
#endif

// The folder of the module this code is in (the library), with its trailing separator; empty when
// it is not known.
PathText ModuleFolder();

// A plain ASCII name, such as a file's beside the module, as a path.
PathText PathOf(const char* name);
