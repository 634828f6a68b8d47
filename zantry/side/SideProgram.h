#pragma once

#include <string>

// Starts a program of the library's beside the library itself, by the full path of the library's
// own folder (never the caller's current folder or PATH), with the caller's process id as its one
// argument, and does not wait for it. On failure, why, naming the program and what it is for.
bool StartSideProgram(const char* program, const std::string& what, std::string& error);
