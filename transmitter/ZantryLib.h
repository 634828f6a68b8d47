#pragma once

#include <cstddef>
#include <cstdint>

// The five entries of ZantryLib.DLL, imported by ordinal and bound at load time.

#ifdef _WIN32
#include <windef.h>
#else
// Builds off Windows have one calling convention.
#define WINAPI
#endif

static_assert(sizeof(int) == 4, "library statuses and arguments are 32 bits wide");

typedef std::uint32_t TxHandle; // 0 means no transmitter

const int STATUS_NOT_OPEN = 6; // recorded by a channel that finds no handle; never the library's

const std::uint32_t TRANSMITTER_INFO_SIZE = 196;

// Exchanged with the library byte for byte.
struct TransmitterInfo
{
    std::uint32_t cbSize;
    std::uint8_t abyReserved1[160];
    std::uint8_t byBand; // radio band in MHz: 27, 35, 45 or 57
    std::uint8_t abyReserved2[31];
};

static_assert(sizeof(TransmitterInfo) == TRANSMITTER_INFO_SIZE, "TransmitterInfo is 196 bytes");
static_assert(offsetof(TransmitterInfo, cbSize) == 0, "cbSize leads the record");
static_assert(offsetof(TransmitterInfo, byBand) == 164, "byBand sits at byte 164");

extern "C" {
int WINAPI TxOpen(TxHandle* phTransmitter, int nContext, int nFlags);  // ordinal 11
int WINAPI TxClose(TxHandle hTransmitter, int nReserved);              // ordinal 12
int WINAPI TxCommand(TxHandle hTransmitter, int nCode, int nReserved); // ordinal 13
int WINAPI TxGetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo);   // ordinal 15
int WINAPI TxBoost(TxHandle hTransmitter, int nOn);                    // ordinal 16
}
