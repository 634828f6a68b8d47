#pragma once

#include "firmware/core/DriveSettings.h"
#include "zantry/Journal.h"
#include "zantry/SerialPort.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// The library's end of one board on one serial port. The port stays open from the first connect on,
// since opening it resets the board. Command, boost and neutral only leave a frame for the link's
// writer thread and return: the newest command and the newest boost wait there, older ones give way,
// so a board that has stopped reading never holds the caller.
class CSerialLink
{
public:
    enum Result
    {
        CONNECTED,
        PORT_FAILED, // missing, busy or no serial port
        NO_ANSWER    // no greeting, a wrong one, or the settings refused
    };

    CSerialLink(const std::string& port, CJournal& journal);
    ~CSerialLink();
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Greets the board, opening the port first if need be, and sends it the settings. greetMs bounds
    // the wait after a fresh open, while the board restarts.
    Result Connect(const DriveSettings& drive, unsigned greetMs, std::uint32_t& nSerialNumber);
    // False, leaving nothing to send, once a write has failed.
    bool Command(std::uint8_t code);
    bool Boost(bool on);
    // Leaves a neutral frame in place of anything waiting and waits up to waitMs for it to go out.
    void Neutral(unsigned waitMs);
    bool IsLost() const;

private:
    enum Pending
    {
        PENDING_BOOST = 1,
        PENDING_COMMAND = 2,
        PENDING_NEUTRAL = 4
    };

    bool Greet(unsigned waitMs, std::uint32_t& nSerialNumber);
    bool Configure(const DriveSettings& drive);
    // One frame now, and the answer of type answerType to it within waitMs, into payload.
    bool Ask(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t answerType, unsigned waitMs,
             std::uint8_t* payload, std::uint8_t& answerSize);
    bool Send(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t& seq);
    bool Leave(int pending, std::uint8_t value);
    void WriterLoop();
    void Event(const std::string& text);

    std::string m_port;
    CJournal& m_journal;
    CSerialPort m_serial;
    std::mutex m_portLock; // held while bytes go to or come from the port

    mutable std::mutex m_lock; // guards what follows; never held across port I/O
    std::condition_variable m_wake;
    std::condition_variable m_sent;
    int m_nPending = 0;
    std::uint8_t m_nCommand = 0;
    bool m_bBoost = false;
    bool m_bWriting = false;
    bool m_bPolling = false;
    bool m_bLost = false;
    bool m_bStop = false;
    std::uint8_t m_nSeq = 0;
    std::thread m_writer;
};
