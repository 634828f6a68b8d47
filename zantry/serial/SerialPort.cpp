#include "SerialPort.h"

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

std::string LineSettings::Format() const
{
    return std::string("8") + (parity == EVEN_PARITY ? "E" : "N") + std::to_string(nStopBits);
}

CSerialPort::~CSerialPort()
{
    Close();
}

namespace {

std::string Refused(const LineSettings& line, int nError)
{
    return "line refused: " + std::to_string(line.nBaud) + " baud " + line.Format() + " (error " +
           std::to_string(nError) + ")";
}

} // namespace

#ifdef _WIN32

namespace {

// Only COM1-COM255 (also written \\.\COMn): a setting must not open some other device or file.
// COM10 and above only open through the device namespace; the short names work either way.
bool DevicePath(const std::string& name, std::string& path)
{
    const std::string prefix = "\\\\.\\";
    const std::string bare = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    if (bare.size() < 4 || bare.size() > 6 || (bare.compare(0, 3, "COM") != 0 && bare.compare(0, 3, "com") != 0) ||
        bare[3] == '0' || bare.find_first_not_of("0123456789", 3) != std::string::npos ||
        std::stoi(bare.substr(3)) > 255)
        return false;
    path = prefix + bare;
    return true;
}

} // namespace

bool CSerialPort::Open(const std::string& name, std::string& reason, const LineSettings& line)
{
    Close();
    std::string path;
    if (!DevicePath(name, path))
    {
        reason = "not a COM port name";
        return false;
    }
    HANDLE hPort = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hPort == INVALID_HANDLE_VALUE)
    {
        const DWORD nError = GetLastError();
        if (nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND)
            reason = "missing";
        else if (nError == ERROR_ACCESS_DENIED || nError == ERROR_SHARING_VIOLATION)
            reason = "busy";
        else
            reason = "error " + std::to_string(nError);
        return false;
    }
    DCB dcb = {};
    dcb.DCBlength = sizeof(dcb);
    COMMTIMEOUTS timeouts = {};
    // Reads return what is there at once; writes give up after WRITE_TIMEOUT_MS.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = WRITE_TIMEOUT_MS;
    if (!GetCommState(hPort, &dcb))
    {
        reason = "not a serial port";
        CloseHandle(hPort);
        return false;
    }
    dcb.BaudRate = line.nBaud;
    dcb.ByteSize = 8;
    dcb.Parity = line.parity == LineSettings::EVEN_PARITY ? EVENPARITY : NOPARITY;
    dcb.StopBits = line.nStopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = line.parity == LineSettings::EVEN_PARITY ? TRUE : FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    if (!SetCommState(hPort, &dcb) || !SetCommTimeouts(hPort, &timeouts))
    {
        reason = Refused(line, static_cast<int>(GetLastError()));
        CloseHandle(hPort);
        return false;
    }
    m_hPort = hPort;
    return true;
}

void CSerialPort::Close()
{
    if (m_hPort != INVALID_HANDLE_VALUE)
        CloseHandle(m_hPort);
    m_hPort = INVALID_HANDLE_VALUE;
}

bool CSerialPort::IsOpen() const
{
    return m_hPort != INVALID_HANDLE_VALUE;
}

bool CSerialPort::Write(const std::uint8_t* data, std::size_t size)
{
    DWORD nWritten = 0;
    return WriteFile(m_hPort, data, static_cast<DWORD>(size), &nWritten, nullptr) && nWritten == size;
}

int CSerialPort::Read(std::uint8_t* data, std::size_t size, unsigned timeoutMs)
{
    // Reads return at once (see Open), so wait for bytes by polling the queue: Wine does not honour
    // the timeouts that would return at the first byte.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;)
    {
        DWORD nErrors = 0;
        COMSTAT status = {};
        if (!ClearCommError(m_hPort, &nErrors, &status))
            return -1;
        if (status.cbInQue > 0)
        {
            DWORD nRead = 0;
            const DWORD nWanted = status.cbInQue < size ? status.cbInQue : static_cast<DWORD>(size);
            if (!ReadFile(m_hPort, data, nWanted, &nRead, nullptr))
                return -1;
            return static_cast<int>(nRead);
        }
        if (GetTickCount64() >= deadline)
            return 0;
        Sleep(2);
    }
}

void CSerialPort::DiscardInput()
{
    PurgeComm(m_hPort, PURGE_RXCLEAR);
}

std::optional<LineSettings> CSerialPort::LineTaken() const
{
    DCB dcb = {};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(m_hPort, &dcb))
        return std::nullopt;
    return LineSettings{static_cast<unsigned>(dcb.BaudRate),
                        dcb.Parity == EVENPARITY ? LineSettings::EVEN_PARITY : LineSettings::NO_PARITY,
                        dcb.StopBits == TWOSTOPBITS ? 2u : 1u};
}

#else

namespace {

struct Speed
{
    unsigned nBaud;
    speed_t code;
};

// The speeds termios names; another one is left as the tty has it, and the read-back tells.
const Speed SPEEDS[] = {{9600, B9600},     {19200, B19200},     {38400, B38400},    {57600, B57600},
                        {115200, B115200}, {230400, B230400},   {460800, B460800},  {500000, B500000},
                        {921600, B921600}, {1000000, B1000000}, {2000000, B2000000}};

} // namespace

bool CSerialPort::Open(const std::string& name, std::string& reason, const LineSettings& line)
{
    Close();
    const int nFd = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
    {
        reason = errno == ENOENT ? "missing"
                                 : (errno == EBUSY || errno == EACCES ? "busy" : "error " + std::to_string(errno));
        return false;
    }
    termios tio = {};
    if (tcgetattr(nFd, &tio) != 0)
    {
        reason = "not a serial port";
        close(nFd);
        return false;
    }
    cfmakeraw(&tio);
    for (const Speed& speed : SPEEDS)
    {
        if (speed.nBaud != line.nBaud)
            continue;
        cfsetispeed(&tio, speed.code);
        cfsetospeed(&tio, speed.code);
    }
    tio.c_cflag |= CLOCAL | CREAD;
    if (line.parity == LineSettings::EVEN_PARITY)
        tio.c_cflag = (tio.c_cflag | PARENB) & ~static_cast<tcflag_t>(PARODD);
    if (line.nStopBits == 2)
        tio.c_cflag |= CSTOPB;
    if (tcsetattr(nFd, TCSANOW, &tio) != 0)
    {
        reason = Refused(line, errno);
        close(nFd);
        return false;
    }
    m_nFd = nFd;
    return true;
}

void CSerialPort::Close()
{
    if (m_nFd >= 0)
        close(m_nFd);
    m_nFd = -1;
}

bool CSerialPort::IsOpen() const
{
    return m_nFd >= 0;
}

bool CSerialPort::Write(const std::uint8_t* data, std::size_t size)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WRITE_TIMEOUT_MS);
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = write(m_nFd, data + done, size - done);
        if (n > 0)
        {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p = {m_nFd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

int CSerialPort::Read(std::uint8_t* data, std::size_t size, unsigned timeoutMs)
{
    pollfd p = {m_nFd, POLLIN, 0};
    const int nReady = poll(&p, 1, static_cast<int>(timeoutMs));
    if (nReady < 0)
        return errno == EINTR ? 0 : -1;
    if (nReady == 0)
        return 0;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        return -1;
    const ssize_t n = read(m_nFd, data, size);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<int>(n);
}

void CSerialPort::DiscardInput()
{
    tcflush(m_nFd, TCIFLUSH);
}

std::optional<LineSettings> CSerialPort::LineTaken() const
{
    termios tio = {};
    if (tcgetattr(m_nFd, &tio) != 0)
        return std::nullopt;
    LineSettings line{0, (tio.c_cflag & PARENB) != 0 ? LineSettings::EVEN_PARITY : LineSettings::NO_PARITY,
                      (tio.c_cflag & CSTOPB) != 0 ? 2u : 1u};
    for (const Speed& speed : SPEEDS)
    {
        if (speed.code == cfgetospeed(&tio))
            line.nBaud = speed.nBaud;
    }
    return line;
}

#endif
