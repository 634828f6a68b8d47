#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Decisions of one control tick, free of any device or window.

const std::int32_t AXIS_THRESHOLD = 500;
const std::uint8_t BUTTON_PRESSED_MASK = 0x80;

struct DriveInput
{
    bool bLeft;
    bool bRight;
    bool bForward;
    bool bBack;
    bool bBoost;
    bool bStop;
};

// Codes a transmitter understands; there is deliberately no code 8.
enum DriveCommand
{
    DRIVE_FORWARD = 0,
    DRIVE_BACK = 1,
    DRIVE_LEFT = 2,
    DRIVE_RIGHT = 3,
    DRIVE_FORWARD_LEFT = 4,
    DRIVE_FORWARD_RIGHT = 5,
    DRIVE_BACK_LEFT = 6,
    DRIVE_BACK_RIGHT = 7,
    DRIVE_STOP = 9
};

// One step on one band's transmitter: a boost setting or a command code.
struct BandSend
{
    enum Kind
    {
        SET_BOOST,
        SEND_COMMAND
    };

    Kind kind;
    int nValue; // 0 or 1 for SET_BOOST, a DriveCommand for SEND_COMMAND
};

// The ordered steps for one band; fixed capacity so a tick allocates nothing for it.
struct BandPlan
{
    int nSteps;
    BandSend steps[2];
};

DriveInput MakeDriveInput(std::int32_t lX, std::int32_t lY, std::uint8_t button0, std::uint8_t button1);
bool IsIdle(const DriveInput& input);
std::optional<DriveCommand> ChooseDirection(const DriveInput& input);
BandPlan PlanBandSends(const DriveInput& input);
std::string FormatLogLine(const DriveInput& input);
