#pragma once

#include "firmware/core/DriveSettings.h"
#include "zantry/front/Journal.h"
#include "zantry/serial/BoardStatus.h"
#include "zantry/serial/FrameWriter.h"
#include "zantry/serial/SerialPort.h"
#include "zantry/settings/Settings.h"

#include <cstdint>
#include <mutex>
#include <string>

// The library's end of one board on one serial port. The port stays open from the first connect on,
// since opening it resets the board. Command, boost and neutral go through the link's frame writer,
// which the board's frames feed; while it feeds, the board's status frames tell a board that has
// restarted, which is greeted again, and one that has gone, which is lost as a failed write is.
class CSerialLink final : private CFrameSink
{
public:
    enum Result
    {
        CONNECTED,
        PORT_FAILED, // missing, busy or no serial port
        NO_ANSWER    // no greeting, a wrong one, or the settings refused
    };

    CSerialLink(const std::string& port, const ZantrySettings& settings, CJournal& journal);
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Greets the board, opening the port first if need be, sends it the settings and starts its
    // feed. SERIAL_GREET_MS bounds the wait after a fresh open, while the board restarts.
    Result Connect();
    // False, leaving nothing to send, once a write has failed.
    bool Command(std::uint8_t code);
    bool Boost(bool on);
    // Leaves a neutral frame in place of anything waiting and waits up to waitMs for it to go out.
    void Neutral(unsigned waitMs);

private:
    // On the writer's thread.
    bool WriteFrame(FrameKind kind, std::uint8_t value) override;
    bool Recover(bool bFirst) override;
    // Connect's work on the port, under m_portLock; recovering, a missing port is not journalled and
    // the greeting ends once the unit is closed.
    Result Attach(bool bRecovering);
    bool Greet(unsigned waitMs, bool bRecovering);
    bool Watch();
    bool Configure(const DriveSettings& drive);
    // One frame now, and the answer of type answerType to it within waitMs, into payload.
    bool Ask(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t answerType, unsigned waitMs,
             std::uint8_t* payload, std::uint8_t& answerSize);
    bool Send(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t& seq);
    void Event(const std::string& text);

    std::string m_port;
    DriveSettings m_drive;
    unsigned m_nGreetMs;
    CJournal& m_journal;
    CSerialPort m_serial;
    std::mutex m_portLock; // held while bytes go to or come from the port, and for what follows
    std::uint8_t m_nSeq = 0;
    int m_nJournalledFrame = -1; // the last frame the journal told of, as type << 8 | value
    CBoardStatus m_status;
    CFrameWriter m_writer; // last, so its thread ends before the port goes
};
