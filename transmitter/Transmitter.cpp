#include "Transmitter.h"

#include <cstring>

CTransmitter::CTransmitter() : m_nStatus(STATUS_NOT_OPEN), m_hTransmitter(0), m_nContext(0)
{
    std::memset(&m_info, 0, sizeof(m_info));
}

CTransmitter::~CTransmitter()
{
    Close();
}

void CTransmitter::Close()
{
    if (m_hTransmitter == 0)
    {
        m_nStatus = STATUS_NOT_OPEN;
        return;
    }
    m_nStatus = TxClose(m_hTransmitter, 0);
    // The handle counts as closed whatever the library answered.
    m_hTransmitter = 0;
}

int CTransmitter::Open(int nContext, int nFlags)
{
    Close();
    // The library receives the context of the previous open, not this one's.
    m_nStatus = TxOpen(&m_hTransmitter, m_nContext, nFlags);
    if (m_nStatus == 0)
    {
        std::memset(&m_info, 0, sizeof(m_info));
        if (m_hTransmitter == 0)
        {
            m_nStatus = STATUS_NOT_OPEN;
        }
        else
        {
            m_info.cbSize = TRANSMITTER_INFO_SIZE;
            m_nStatus = TxGetInfo(m_hTransmitter, &m_info);
        }
    }
    m_nContext = nContext;
    return m_nStatus;
}

const TransmitterInfo& CTransmitter::GetInfo() const
{
    return m_info;
}

int CTransmitter::SendCommand(DriveCommand code)
{
    m_nStatus = TxCommand(m_hTransmitter, code, 0);
    return m_nStatus;
}

int CTransmitter::SetBoost(bool on)
{
    m_nStatus = TxBoost(m_hTransmitter, on ? 1 : 0);
    return m_nStatus;
}
