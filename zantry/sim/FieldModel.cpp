#include "FieldModel.h"

#include "drivecode/DriveCodes.h"

#include <algorithm>
#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// Degrees clockwise from up, whole: the way the code's deflection points, forward being up.
double HeadingOf(const Deflection& d)
{
    const double dDegrees = std::round(std::atan2(d.steering, d.throttle) * 180.0 / PI);
    return dDegrees < 0 ? dDegrees + 360.0 : dDegrees;
}

double Seconds(CFieldModel::Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace

CFieldModel::CFieldModel(FieldPoint start)
    : m_position(start), m_dHeading(0), m_bBoost(false), m_bDriven(false), m_since(), m_until()
{
}

void CFieldModel::Drive(int nCode, Clock::time_point now, Clock::time_point until)
{
    if (!IsDirectionCode(nCode))
        return;
    Settle(now);
    m_dHeading = HeadingOf(DeflectionOf(nCode));
    m_bDriven = true;
    m_until = until;
}

void CFieldModel::Stop(Clock::time_point now)
{
    Settle(now);
    m_until = now;
}

void CFieldModel::SetBoost(bool on, Clock::time_point now)
{
    Settle(now);
    m_bBoost = on;
}

// Moves the model up to now, so what follows starts from where it is.
void CFieldModel::Settle(Clock::time_point now)
{
    m_position = PositionAt(now);
    m_since = now;
}

FieldPoint CFieldModel::PositionAt(Clock::time_point now) const
{
    if (!m_bDriven || m_until <= m_since || now <= m_since)
        return m_position;
    const double dDistance = (m_bBoost ? BOOST_SPEED : SPEED) * Seconds(std::min(now, m_until) - m_since);
    const double dRadians = m_dHeading * PI / 180.0;
    const double dX = m_position.x + dDistance * std::sin(dRadians);
    const double dY = m_position.y + dDistance * std::cos(dRadians);
    return FieldPoint{std::clamp(dX, -FIELD_HALF_SIZE, FIELD_HALF_SIZE),
                      std::clamp(dY, -FIELD_HALF_SIZE, FIELD_HALF_SIZE)};
}

double CFieldModel::Heading() const
{
    return m_dHeading;
}

bool CFieldModel::IsBoosted() const
{
    return m_bBoost;
}

double CFieldModel::SpeedAt(Clock::time_point now) const
{
    if (!IsMoving(now))
        return 0.0;
    return m_bBoost ? BOOST_SPEED : SPEED;
}

bool CFieldModel::IsMoving(Clock::time_point now) const
{
    return m_bDriven && now < m_until;
}
