#pragma once

#include "zantry/field/FieldSnapshot.h"

#include <cstdint>
#include <string>

// The memory the library shares with its field view's process, named after the library's process.
struct FieldShare
{
    std::uint32_t cbSize; // sizeof(FieldShare) of the library that made it
    CFieldSnapshot snapshot;
};

// "Local\ZantryField.<pid>": the library's process id, which the view is also given to watch.
std::string FieldShareName(unsigned long nProcessId);
