#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// How a port's line is set: 8 data bits, then these.
struct LineSettings
{
    enum Parity
    {
        NO_PARITY,
        EVEN_PARITY
    };

    unsigned nBaud;
    Parity parity;
    unsigned nStopBits; // 1 or 2

    // As a journal tells it: "8N1", "8E2".
    std::string Format() const;
};

// One serial port, raw bytes, 8N1 at SERIAL_BAUD_RATE unless told otherwise: a COM port on Windows
// (COM3, \\.\COM12), a tty path elsewhere. Every call returns within its bound, so a board that stops
// reading cannot hold the caller for long.
class CSerialPort
{
public:
    static constexpr unsigned SERIAL_BAUD_RATE = 115200;
    static constexpr LineSettings BOARD_LINE = {SERIAL_BAUD_RATE, LineSettings::NO_PARITY, 1};
    static constexpr unsigned WRITE_TIMEOUT_MS = 500;

    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // False with a reason ("missing", "busy", the line refused or the system's error number) when the
    // port cannot be used.
    bool Open(const std::string& name, std::string& reason, const LineSettings& line = BOARD_LINE);
    void Close();
    bool IsOpen() const;

    // False when not every byte went out within WRITE_TIMEOUT_MS.
    bool Write(const std::uint8_t* data, std::size_t size);
    // Up to size bytes, waiting at most timeoutMs for the first; -1 when the port fails.
    int Read(std::uint8_t* data, std::size_t size, unsigned timeoutMs);
    // Drops whatever the board sent before.
    void DiscardInput();
    // The line the open port's driver says it holds, its speed 0 when it cannot tell that (a speed
    // termios has no name for); none when it tells nothing.
    std::optional<LineSettings> LineTaken() const;

private:
#ifdef _WIN32
    HANDLE m_hPort = INVALID_HANDLE_VALUE;
#else
    int m_nFd = -1;
#endif
};
