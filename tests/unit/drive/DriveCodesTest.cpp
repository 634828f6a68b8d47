#include "drive/DriveMapping.h"
#include "drivecode/DriveCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The program's name for each direction and the way it must move the model.
struct NamedCode
{
    DriveCommand command;
    int nThrottle;
    int nSteering;
};

const NamedCode kNamed[] = {
    {DRIVE_FORWARD, 1, 0},       {DRIVE_BACK, -1, 0},         {DRIVE_LEFT, 0, -1},       {DRIVE_RIGHT, 0, 1},
    {DRIVE_FORWARD_LEFT, 1, -1}, {DRIVE_FORWARD_RIGHT, 1, 1}, {DRIVE_BACK_LEFT, -1, -1}, {DRIVE_BACK_RIGHT, -1, 1},
};

TEST(DriveCodes, TheProgramsNamesAreTheSharedCodes)
{
    std::set<int> codes;
    for (const NamedCode& named : kNamed)
    {
        SCOPED_TRACE("code " + std::to_string(named.command));
        EXPECT_TRUE(IsDirectionCode(named.command));
        EXPECT_EQ(named.nThrottle, DeflectionOf(named.command).throttle);
        EXPECT_EQ(named.nSteering, DeflectionOf(named.command).steering);
        codes.insert(named.command);
    }
    EXPECT_EQ(DRIVE_DIRECTIONS, codes.size()) << "every direction of the table has one name";
    EXPECT_EQ(DRIVE_CODE_STOP, DRIVE_STOP);
    EXPECT_TRUE(IsDriveCode(DRIVE_STOP));
    EXPECT_FALSE(IsDirectionCode(DRIVE_STOP));
    EXPECT_EQ(0, DeflectionOf(DRIVE_STOP).throttle);
    EXPECT_EQ(0, DeflectionOf(DRIVE_STOP).steering);
    for (int nCode : {-1, 8, 10, 255})
    {
        SCOPED_TRACE("code " + std::to_string(nCode));
        EXPECT_FALSE(IsDriveCode(nCode));
    }
}

TEST(DriveCodes, EveryStickDirectionChoosesTheCodeThatMovesThatWay)
{
    for (int nSteering = -1; nSteering <= 1; ++nSteering)
    {
        for (int nThrottle = -1; nThrottle <= 1; ++nThrottle)
        {
            SCOPED_TRACE("throttle " + std::to_string(nThrottle) + ", steering " + std::to_string(nSteering));
            const DriveInput input{nSteering<0, nSteering> 0, nThrottle > 0, nThrottle < 0, false, false};
            const std::optional<DriveCommand> command = ChooseDirection(input);
            ASSERT_EQ(nSteering != 0 || nThrottle != 0, command.has_value());
            if (!command)
                continue;
            EXPECT_EQ(nThrottle, DeflectionOf(*command).throttle);
            EXPECT_EQ(nSteering, DeflectionOf(*command).steering);
        }
    }
}

} // namespace
