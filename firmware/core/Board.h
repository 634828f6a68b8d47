#pragma once

#include "firmware/core/DriveState.h"
#include "firmware/core/Failsafe.h"
#include "firmware/core/FrameParser.h"

#include <stdint.h>

// The board's behaviour, free of its hardware: bytes from the serial line in, an answer to send and
// the channel widths out. Frames count only after a greeting and only when newer than the last
// accepted one; the model goes neutral at power-on and whenever valid frames stop. The settings are
// the stored ones from power-on until a settings frame is accepted. A status frame every
// STATUS_PERIOD_MS, greeted or not, lets the library tell a board that has restarted or gone.
class CBoard
{
public:
    CBoard(uint32_t nSerialNumber, const DriveSettings& settings);

    void Receive(uint8_t byte, uint32_t nowMs);
    void Tick(uint32_t nowMs);

    // The answer to the last greeting or settings frame, once: its length (0 if none) and bytes in out.
    uint8_t TakeAnswer(uint8_t* out);
    // The status frame due at nowMs, the first at the first call: its length (0 if none) and bytes in out.
    uint8_t TakeStatus(uint32_t nowMs, uint8_t* out);

    void Channels(uint16_t* widths) const;
    const DriveSettings& Settings() const;
    bool IdleHigh() const;
    // True while valid frames keep coming, whatever they command (the link LED); false from power-on
    // and once the failsafe trips.
    bool IsLinked() const;
    // True once after a settings frame is accepted: the moment to keep them.
    bool TakeSettingsAccepted();

private:
    bool Accept(const Frame& frame);
    bool Apply(const Frame& frame);
    void Answer(uint8_t type, uint8_t seq, const uint8_t* payload, uint8_t size);

    uint32_t m_nSerialNumber;
    CFrameParser m_parser;
    CDriveState m_drive;
    CFailsafe m_failsafe;
    bool m_bGreeted;
    uint8_t m_nLastSeq;
    uint8_t m_abyAnswer[FRAME_MAX_SIZE];
    uint8_t m_nAnswerSize;
    bool m_bSettingsAccepted;
    bool m_bStatusSent;
    uint8_t m_nStatusCount; // status frames sent, mod 256: their sequence numbers
    uint32_t m_nLastStatusMs;
};
