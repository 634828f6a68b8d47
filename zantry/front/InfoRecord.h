#pragma once

#include "transmitter/ZantryLib.h"
#include "zantry/front/ZantryStatus.h"

#include <cstdint>
#include <cstring>
#include <string>

// What TxGetInfo refuses before any unit looks at the record, in the order the checks are made.
inline int InfoArgumentsStatus(const TransmitterInfo* pInfo, bool bUnitFound)
{
    if (pInfo == nullptr)
        return ZANTRY_BAD_POINTER;
    if (!bUnitFound)
        return ZANTRY_BAD_HANDLE;
    if (pInfo->cbSize != TRANSMITTER_INFO_SIZE)
        return ZANTRY_BAD_SIZE;
    return ZANTRY_OK;
}

// The library's own bytes: a serial number, then a model name; then the band the program reads.
inline void WriteInfoRecord(TransmitterInfo& info, std::uint32_t nSerial, const std::string& model, std::uint8_t byBand)
{
    std::memcpy(info.abyReserved1, &nSerial, sizeof(nSerial));
    std::memcpy(info.abyReserved1 + sizeof(nSerial), model.c_str(), model.size() + 1);
    info.byBand = byBand;
}
