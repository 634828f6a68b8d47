#include "UnitModel.h"

CUnitModel::CUnitModel(std::uint8_t byBand, Clock::duration hold)
    : m_byBand(byBand), m_hold(hold), m_nLastCommand(NO_COMMAND), m_bBoost(false), m_moveUntil()
{
}

std::uint8_t CUnitModel::Band() const
{
    return m_byBand;
}

void CUnitModel::Command(int nCode, Clock::time_point now)
{
    m_nLastCommand = nCode;
    m_moveUntil = nCode == STOP_CODE ? now : now + m_hold;
}

void CUnitModel::SetBoost(bool on)
{
    m_bBoost = on;
}

int CUnitModel::LastCommand() const
{
    return m_nLastCommand;
}

bool CUnitModel::IsBoosted() const
{
    return m_bBoost;
}

bool CUnitModel::IsMoving(Clock::time_point now) const
{
    return m_nLastCommand != NO_COMMAND && now < m_moveUntil;
}
