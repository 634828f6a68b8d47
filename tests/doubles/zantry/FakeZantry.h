#pragma once

#include "transmitter/ZantryLib.h"

#include <cstdint>
#include <string>
#include <vector>

// A recording stand-in for the library's five entries, linked in place of the import library.
// Each TxOpen takes the next scripted open, in the order added. Every call is recorded as text:
//   "TxOpen(ctx=0,flags=0)"  "TxClose(h=101,0)"  "TxCommand(h=101,4,0)"
//   "TxGetInfo(h=101,196)"   "TxBoost(h=101,1)"
// TxGetInfo's line ends in ",dirty" when the record's bytes after cbSize were not all zero.
namespace FakeZantry {

// What one TxOpen does, and what TxGetInfo then does with the handle it gave.
struct Open
{
    int nStatus;          // TxOpen's result
    TxHandle hHandle;     // written by TxOpen when nStatus is 0
    std::uint8_t byBand;  // written by TxGetInfo when bInfoWritesBand
    int nInfoStatus;      // TxGetInfo's result
    bool bInfoWritesBand; // false: TxGetInfo leaves the record as it is
};

const int NO_TRANSMITTER = 0x4E; // TxOpen's result once the script is used up; nothing is written
const int UNKNOWN_HANDLE = 0x48; // TxGetInfo's result for a handle no open gave; nothing is written

Open Transmitter(TxHandle hHandle, std::uint8_t byBand);                         // opens, reports its band
Open FailedOpen(int nStatus);                                                    // fails, writes no handle
Open OpenWithoutHandle();                                                        // returns 0, writes handle 0
Open FailedInfo(TxHandle hHandle, int nInfoStatus);                              // opens; info writes nothing
Open FailedInfoWithBand(TxHandle hHandle, std::uint8_t byBand, int nInfoStatus); // info writes the band

// Forgets the script and the calls; every result goes back to 0.
void Reset();
void AddOpen(const Open& open);
void AddOpens(const std::vector<Open>& opens);
void SetCloseResult(int nStatus);
void SetCommandResult(int nStatus);
void SetBoostResult(int nStatus);

const std::vector<std::string>& Calls();

} // namespace FakeZantry
