#pragma once

// What a unit that is fed by frames is sent: a command, a boost setting, or neutral.
enum class FrameKind
{
    COMMAND,
    BOOST,
    NEUTRAL
};
