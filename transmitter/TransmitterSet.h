#pragma once

#include "transmitter/Band.h"
#include "transmitter/Transmitter.h"

// Four channels, sorted into band slots by the band each transmitter reports.
// The slots point into m_transmitters and own nothing.
class CTransmitterSet
{
public:
    CTransmitterSet();
    // Array members are destroyed last to first, so channel 3 closes first and channel 0 last.
    ~CTransmitterSet() = default;
    CTransmitterSet(const CTransmitterSet&) = delete;
    CTransmitterSet& operator=(const CTransmitterSet&) = delete;

    void OpenAll();
    CTransmitter* GetTransmitter(Band band) const;

private:
    CTransmitter* m_pSlots[BAND_COUNT];
    CTransmitter m_transmitters[BAND_COUNT];
};
