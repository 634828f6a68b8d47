#pragma once

#include <cstddef>

// Whether every byte of an object is zero, as it is after a reset.
inline bool IsAllZero(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}
