#pragma once

#include <string>
#include <vector>

// Helpers shared by the fuzzers, so their seeds can stay readable text.

// The lines of a fuzzer's input, split at LF only (a CR stays in its line).
std::vector<std::string> SplitLines(const std::string& text);

// \n, \r, \t and \\ become their characters, so one seed line can give a value that spans lines.
std::string Unescape(const std::string& text);

// A broken promise of the code under test: prints what and aborts, which libFuzzer keeps as a crash.
void Require(bool condition, const char* what, const std::string& detail = std::string());

// True when the text holds a line break of any kind a reader may split on (LF or CR).
bool HasLineBreak(const std::string& text);
