#include "TransmitterSet.h"

namespace {

// The slot for a reported band in MHz, or -1 for a value that names no band.
int SlotForBand(std::uint8_t byBand)
{
    switch (byBand)
    {
    case 27:
        return BAND_27MHZ;
    case 35:
        return BAND_35MHZ;
    case 45:
        return BAND_45MHZ;
    case 57:
        return BAND_57MHZ;
    default:
        return -1;
    }
}

} // namespace

CTransmitterSet::CTransmitterSet()
{
    for (CTransmitter*& pSlot : m_pSlots)
        pSlot = nullptr;
}

void CTransmitterSet::OpenAll()
{
    // None is closed in between, so each open finds a transmitter the earlier channels do not hold.
    for (CTransmitter& transmitter : m_transmitters)
    {
        transmitter.Open(0, 0);
        const int nSlot = SlotForBand(transmitter.GetInfo().byBand);
        if (nSlot >= 0)
            m_pSlots[nSlot] = &transmitter;
    }
}

CTransmitter* CTransmitterSet::GetTransmitter(Band band) const
{
    return m_pSlots[band];
}
