#pragma once

#include "zantry/radio/CrsfFrame.h"
#include "zantry/radio/RadioChannels.h"
#include "zantry/serial/SerialPort.h"

#include <chrono>
#include <functional>
#include <string>

// What sets one RC protocol's units apart on their port: its line, its frame for a set of channel
// widths, and what it does on the line besides (CRSF: model select and the module's replies). One
// per unit, on the unit's writer thread once the port is open.
class CRadioProtocol
{
public:
    using Clock = std::chrono::steady_clock;
    // Writes a journal line for the unit, the protocol's words after "event=".
    using Events = std::function<void(const std::string&)>;
    // The longest frame of any protocol's.
    static constexpr std::size_t MAX_FRAME_SIZE = CCrsfFrame::MAX_SIZE;

    virtual ~CRadioProtocol() = default;

    virtual LineSettings Line() const = 0;
    // The frame that carries these widths, into bytes; its size.
    virtual std::size_t Frame(const ChannelWidths& widths, std::uint8_t* bytes) const = 0;
    // The port has just been opened (again): the protocol starts over on it.
    virtual void Opened() {}
    // Before each frame: what else is due on the line, and what came back read; false when the
    // port fails.
    virtual bool Tend(CSerialPort& /*port*/, Clock::time_point /*now*/, const Events& /*events*/) { return true; }
};
