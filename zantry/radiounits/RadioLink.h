#pragma once

#include "drivecode/DriveCodes.h"
#include "zantry/front/Journal.h"
#include "zantry/radiounits/RadioProtocol.h"
#include "zantry/serial/FrameWriter.h"
#include "zantry/serial/SerialPort.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The library's end of one CRSF or SBUS unit on one serial port: the sink its frame writer feeds,
// which keeps the last command and boost and writes each time a whole frame of all the channels.
// The port stays open from the first open on.
class CRadioLink final : private CFrameSink
{
public:
    // kind names the protocol in the journal ("crsf").
    CRadioLink(const std::string& kind, const std::string& port, std::unique_ptr<CRadioProtocol> pProtocol,
               const ChannelMap& map, const FeedTiming& timing, CJournal& journal);
    CRadioLink(const CRadioLink&) = delete;
    CRadioLink& operator=(const CRadioLink&) = delete;

    // Opens the port if need be and starts the feed; false when the port cannot be used.
    bool Connect();
    // False, leaving nothing to send, once a write has failed.
    bool Command(std::uint8_t code);
    bool Boost(bool on);
    // Ends the feed with neutral for the close's tail; waits up to waitMs for it to go out.
    void Neutral(unsigned waitMs);

private:
    // On the writer's thread.
    bool WriteFrame(FrameKind kind, std::uint8_t value) override;
    bool Recover(bool bFirst) override;
    // Under m_portLock; recovering, a missing port is not journalled.
    bool Attach(bool bRecovering);
    void Event(const std::string& text);

    std::string m_kind;
    std::string m_port;
    std::unique_ptr<CRadioProtocol> m_pProtocol; // under m_portLock
    ChannelMap m_map;
    CJournal& m_journal;
    CSerialPort m_serial;
    std::mutex m_portLock; // held while bytes go to or come from the port, and for what follows
    std::uint8_t m_nCommand = DRIVE_CODE_STOP;
    bool m_bBoost = false;
    int m_nJournalledFrame = -1; // the last frame the journal told of, as command << 1 | boost
    CFrameWriter m_writer;       // last, so its thread ends before the port goes
};
