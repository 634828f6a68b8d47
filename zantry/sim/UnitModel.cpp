#include "UnitModel.h"

bool SamePose(const ModelPose& a, const ModelPose& b)
{
    return a.byBand == b.byBand && a.nSlot == b.nSlot && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.dHeading == b.dHeading && a.dSpeed == b.dSpeed && a.bBoosted == b.bBoosted && a.bStopped == b.bStopped;
}

CUnitModel::CUnitModel(std::uint8_t byBand, Clock::duration hold)
    : m_byBand(byBand), m_hold(hold), m_nLastCommand(NO_COMMAND), m_field(StartPointOf(FieldSlotOf(byBand)))
{
}

std::uint8_t CUnitModel::Band() const
{
    return m_byBand;
}

void CUnitModel::Command(int nCode, Clock::time_point now)
{
    m_nLastCommand = nCode;
    if (nCode == STOP_CODE)
        m_field.Stop(now);
    else
        m_field.Drive(nCode, now, now + m_hold);
}

void CUnitModel::SetBoost(bool on, Clock::time_point now)
{
    m_field.SetBoost(on, now);
}

int CUnitModel::LastCommand() const
{
    return m_nLastCommand;
}

bool CUnitModel::IsBoosted() const
{
    return m_field.IsBoosted();
}

bool CUnitModel::IsMoving(Clock::time_point now) const
{
    return m_field.IsMoving(now);
}

ModelPose CUnitModel::PoseAt(Clock::time_point now) const
{
    return ModelPose{m_byBand,
                     FieldSlotOf(m_byBand),
                     m_field.PositionAt(now),
                     m_field.Heading(),
                     m_field.SpeedAt(now),
                     m_field.IsBoosted(),
                     m_nLastCommand == STOP_CODE};
}
