#include "firmware/core/Board.h"

CBoard::CBoard(uint32_t nSerialNumber, const DriveSettings& settings)
    : m_nSerialNumber(nSerialNumber),
      m_parser(),
      m_drive(),
      m_failsafe(),
      m_bGreeted(false),
      m_nLastSeq(0),
      m_abyAnswer(),
      m_nAnswerSize(0),
      m_bSettingsAccepted(false),
      m_bStatusSent(false),
      m_nStatusCount(0),
      m_nLastStatusMs(0)
{
    m_drive.Configure(settings);
}

void CBoard::Receive(uint8_t byte, uint32_t nowMs)
{
    m_parser.Push(byte);
    Frame frame;
    while (m_parser.Next(frame))
    {
        if (Accept(frame) && Apply(frame))
        {
            m_nLastSeq = frame.seq;
            m_failsafe.Arm(nowMs);
        }
    }
}

void CBoard::Tick(uint32_t nowMs)
{
    if (m_failsafe.Trips(nowMs))
        m_drive.Neutral();
}

uint8_t CBoard::TakeAnswer(uint8_t* out)
{
    const uint8_t size = m_nAnswerSize;
    for (uint8_t i = 0; i < size; ++i)
        out[i] = m_abyAnswer[i];
    m_nAnswerSize = 0;
    return size;
}

uint8_t CBoard::TakeStatus(uint32_t nowMs, uint8_t* out)
{
    if (m_bStatusSent && nowMs - m_nLastStatusMs < STATUS_PERIOD_MS)
        return 0;
    m_bStatusSent = true;
    m_nLastStatusMs = nowMs;
    const uint8_t flags =
        static_cast<uint8_t>((m_bGreeted ? STATUS_GREETED : 0) | (m_failsafe.IsLinked() ? 0 : STATUS_FAILSAFE));
    const uint8_t payload[STATUS_PAYLOAD_SIZE] = {flags, m_nLastSeq};
    return EncodeFrame(FRAME_STATUS, m_nStatusCount++, payload, STATUS_PAYLOAD_SIZE, out);
}

void CBoard::Channels(uint16_t* widths) const
{
    m_drive.Channels(widths);
}

const DriveSettings& CBoard::Settings() const
{
    return m_drive.Settings();
}

bool CBoard::IdleHigh() const
{
    return m_drive.Settings().bIdleHigh;
}

bool CBoard::IsLinked() const
{
    return m_failsafe.IsLinked();
}

bool CBoard::TakeSettingsAccepted()
{
    const bool accepted = m_bSettingsAccepted;
    m_bSettingsAccepted = false;
    return accepted;
}

bool CBoard::Accept(const Frame& frame)
{
    // A greeting starts the count afresh: the library may have restarted while the board ran on.
    if (frame.type == FRAME_HELLO)
        return true;
    const uint8_t ahead = static_cast<uint8_t>(frame.seq - m_nLastSeq);
    return m_bGreeted && ahead >= 1 && ahead <= SEQUENCE_WINDOW;
}

// The parser hands on only frames of their type's length.
bool CBoard::Apply(const Frame& frame)
{
    switch (frame.type)
    {
    case FRAME_HELLO:
    {
        m_bGreeted = true;
        const uint8_t answer[HELLO_ANSWER_SIZE] = {
            PROTOCOL_VERSION, static_cast<uint8_t>(m_nSerialNumber), static_cast<uint8_t>(m_nSerialNumber >> 8),
            static_cast<uint8_t>(m_nSerialNumber >> 16), static_cast<uint8_t>(m_nSerialNumber >> 24)};
        Answer(FRAME_HELLO_ANSWER, frame.seq, answer, HELLO_ANSWER_SIZE);
        return true;
    }
    case FRAME_CONFIG:
    {
        DriveSettings settings;
        const bool valid = DriveSettings::Decode(frame.payload, frame.size, settings);
        if (valid)
        {
            m_drive.Configure(settings);
            m_bSettingsAccepted = true;
        }
        const uint8_t result = valid ? CONFIG_ACCEPTED : CONFIG_REJECTED;
        Answer(FRAME_CONFIG_ANSWER, frame.seq, &result, 1);
        return valid;
    }
    case FRAME_COMMAND:
        return m_drive.Command(frame.payload[0]);
    case FRAME_BOOST:
        if (frame.payload[0] > 1)
            return false;
        m_drive.SetBoost(frame.payload[0] == 1);
        return true;
    case FRAME_NEUTRAL:
        m_drive.Neutral();
        return true;
    default:
        return false;
    }
}

void CBoard::Answer(uint8_t type, uint8_t seq, const uint8_t* payload, uint8_t size)
{
    m_nAnswerSize = EncodeFrame(type, seq, payload, size, m_abyAnswer);
}
