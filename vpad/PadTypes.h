#pragma once

// The Windows types the settings and state parsers use. The host build, which only parses (for the
// fuzzers and the sanitizers), has stand-ins of the same size with the two failure codes it needs.
#ifdef _WIN32
#include "vpad/DirectInput.h"
#else
#include <cstdint>

using HRESULT = std::int32_t;

struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

const HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
const HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
#endif
