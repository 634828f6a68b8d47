#include "DriveMapping.h"

DriveInput MakeDriveInput(std::int32_t lX, std::int32_t lY, std::uint8_t button0, std::uint8_t button1)
{
    DriveInput input;
    input.bLeft = lX < -AXIS_THRESHOLD;
    input.bRight = lX > AXIS_THRESHOLD;
    input.bForward = lY < -AXIS_THRESHOLD;
    input.bBack = lY > AXIS_THRESHOLD;
    input.bBoost = (button0 & BUTTON_PRESSED_MASK) != 0;
    input.bStop = (button1 & BUTTON_PRESSED_MASK) != 0;
    return input;
}

bool IsIdle(const DriveInput& input)
{
    return !(input.bLeft || input.bRight || input.bForward || input.bBack || input.bBoost || input.bStop);
}

std::optional<DriveCommand> ChooseDirection(const DriveInput& input)
{
    // Diagonals first, so a diagonal stick yields one command, not two.
    if (input.bForward && input.bLeft)
        return DRIVE_FORWARD_LEFT;
    if (input.bForward && input.bRight)
        return DRIVE_FORWARD_RIGHT;
    if (input.bBack && input.bLeft)
        return DRIVE_BACK_LEFT;
    if (input.bBack && input.bRight)
        return DRIVE_BACK_RIGHT;
    if (input.bLeft)
        return DRIVE_LEFT;
    if (input.bRight)
        return DRIVE_RIGHT;
    if (input.bForward)
        return DRIVE_FORWARD;
    if (input.bBack)
        return DRIVE_BACK;
    return std::nullopt;
}

BandPlan PlanBandSends(const DriveInput& input)
{
    BandPlan plan = {};
    if (input.bStop)
    {
        plan.steps[plan.nSteps++] = {BandSend::SEND_COMMAND, DRIVE_STOP};
        return plan;
    }
    // Boost goes out on every plan without stop, so releasing button 0 turns it off.
    plan.steps[plan.nSteps++] = {BandSend::SET_BOOST, input.bBoost ? 1 : 0};
    if (std::optional<DriveCommand> direction = ChooseDirection(input))
        plan.steps[plan.nSteps++] = {BandSend::SEND_COMMAND, *direction};
    return plan;
}

std::string FormatLogLine(const DriveInput& input)
{
    // At most 15 characters, which the string keeps without a heap allocation.
    std::string line;
    if (input.bLeft)
        line += "L";
    if (input.bRight)
        line += "R";
    if (input.bForward)
        line += "F";
    if (input.bBack)
        line += "B";
    if (input.bBoost)
        line += "[Boost]";
    if (input.bStop)
        line += "[Stop]";
    return line;
}
