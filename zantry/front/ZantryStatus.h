#pragma once

// The stand-in library's statuses. 6 is left out: the program records that one itself.
enum ZantryStatus
{
    ZANTRY_OK = 0,
    ZANTRY_NO_UNIT = 16,       // TxOpen: every unit is held (or refused); handle 0 written
    ZANTRY_OPEN_REFUSED = 17,  // TxOpen: injected fault; handle 0 written
    ZANTRY_BAD_HANDLE = 18,    // the handle is not open
    ZANTRY_BAD_SIZE = 19,      // TxGetInfo: cbSize is not 196
    ZANTRY_BAD_CODE = 20,      // TxCommand: not a drive code
    ZANTRY_BAD_BOOST = 21,     // TxBoost: not 0 or 1
    ZANTRY_INFO_FAULT = 22,    // TxGetInfo: injected fault
    ZANTRY_COMMAND_FAULT = 23, // TxCommand: injected fault
    ZANTRY_BAD_POINTER = 24,   // a null address
    ZANTRY_PORT_FAILED = 25,   // TxOpen: a serial unit's port is missing, busy or no serial port
    ZANTRY_NO_ANSWER = 26,     // TxOpen: a serial unit's board gave no or a wrong answer
    ZANTRY_UNIT_LOST = 27      // a serial unit's board can no longer be written to
};
