#pragma once

#include "drive/DriveMapping.h"
#include "transmitter/ZantryLib.h"

// The channel to one transmitter unit: owns one library handle and closes it when destroyed.
// Every operation records the library's result in m_nStatus and returns it.
class CTransmitter
{
public:
    CTransmitter();
    ~CTransmitter();
    CTransmitter(const CTransmitter&) = delete;
    CTransmitter& operator=(const CTransmitter&) = delete;

    void Close();
    int Open(int nContext, int nFlags);
    const TransmitterInfo& GetInfo() const;
    int SendCommand(DriveCommand code);
    int SetBoost(bool on);

private:
    int m_nStatus;
    TxHandle m_hTransmitter;
    TransmitterInfo m_info;
    int m_nContext;
};
