#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// A variable of the test's environment, empty when unset: the files a test shares with the program
// it drives are named there.
inline std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A whole file as it is now, empty when it is missing.
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
