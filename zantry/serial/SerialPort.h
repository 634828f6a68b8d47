#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// One serial port, 8N1 at SERIAL_BAUD_RATE, raw bytes: a COM port on Windows (COM3, \\.\COM12), a
// tty path elsewhere. Every call returns within its bound, so a board that stops reading cannot hold
// the caller for long.
class CSerialPort
{
public:
    static constexpr unsigned SERIAL_BAUD_RATE = 115200;
    static constexpr unsigned WRITE_TIMEOUT_MS = 500;

    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // False with a reason ("missing", "busy" or the system's error number) when the port cannot be used.
    bool Open(const std::string& name, std::string& reason);
    void Close();
    bool IsOpen() const;

    // False when not every byte went out within WRITE_TIMEOUT_MS.
    bool Write(const std::uint8_t* data, std::size_t size);
    // Up to size bytes, waiting at most timeoutMs for the first; -1 when the port fails.
    int Read(std::uint8_t* data, std::size_t size, unsigned timeoutMs);
    // Drops whatever the board sent before.
    void DiscardInput();

private:
#ifdef _WIN32
    HANDLE m_hPort = INVALID_HANDLE_VALUE;
#else
    int m_nFd = -1;
#endif
};
