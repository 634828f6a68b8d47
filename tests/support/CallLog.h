#pragma once

// Reading the call logs of the recording doubles: the library fake's and the virtual controller's.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The calls from call number nFirst on.
inline std::vector<std::string> CallsSince(const std::vector<std::string>& calls, size_t nFirst)
{
    return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(std::min(nFirst, calls.size())),
                                    calls.end());
}

// How many calls begin with prefix.
inline size_t CountCallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}
