#pragma once

#include "drivecode/DriveCodes.h"
#include "zantry/sim/FieldModel.h"

#include <chrono>
#include <cstdint>

// What a model shows at one moment, for the field view and the journal.
struct ModelPose
{
    std::uint8_t byBand;
    int nSlot;
    FieldPoint position;
    double dHeading;
    double dSpeed;
    bool bBoosted;
    bool bStopped; // the last command was stop
};

// Every field alike: the same picture of the model.
bool SamePose(const ModelPose& a, const ModelPose& b);

// The simulated model behind one transmitter unit: it moves for a short hold time after each
// command, as a toy transmitter's burst does, and stops at once on the stop code.
class CUnitModel
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int NO_COMMAND = -1;
    static constexpr int STOP_CODE = DRIVE_CODE_STOP;

    CUnitModel(std::uint8_t byBand, Clock::duration hold);

    std::uint8_t Band() const;
    void Command(int nCode, Clock::time_point now);
    void SetBoost(bool on, Clock::time_point now);

    int LastCommand() const;
    bool IsBoosted() const;
    bool IsMoving(Clock::time_point now) const;
    ModelPose PoseAt(Clock::time_point now) const;

private:
    std::uint8_t m_byBand;
    Clock::duration m_hold;
    int m_nLastCommand;
    CFieldModel m_field;
};
