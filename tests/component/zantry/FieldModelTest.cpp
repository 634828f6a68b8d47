#include "zantry/sim/UnitModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using std::chrono::milliseconds;
using Clock = CUnitModel::Clock;

const double DIAGONAL = std::sqrt(0.5);

struct DriveCase
{
    const char* what;
    int nCode;
    bool bBoost;
    int nForMs; // after the command
    double dX;  // metres from the start
    double dY;
    double dHeading;
};

// One command at t0 with a hold of 400 ms; where the model is nForMs later.
TEST(FieldModelTest, EachCommandMovesTheModelItsWayAtItsSpeedForTheHoldTime)
{
    const DriveCase cases[] = {
        {"forward is up", 0, false, 200, 0, 0.2, 0},
        {"back", 1, false, 200, 0, -0.2, 180},
        {"left", 2, false, 200, -0.2, 0, 270},
        {"right", 3, false, 200, 0.2, 0, 90},
        {"forward-left", 4, false, 200, -0.2 * DIAGONAL, 0.2 * DIAGONAL, 315},
        {"forward-right", 5, false, 200, 0.2 * DIAGONAL, 0.2 * DIAGONAL, 45},
        {"back-left", 6, false, 200, -0.2 * DIAGONAL, -0.2 * DIAGONAL, 225},
        {"back-right", 7, false, 200, 0.2 * DIAGONAL, -0.2 * DIAGONAL, 135},
        {"boost covers twice the ground", 0, true, 200, 0, 0.4, 0},
        {"the hold time ends the move", 0, false, 1000, 0, 0.4, 0},
        {"boosted, the hold ends it too", 3, true, 1000, 0.8, 0, 90},
    };
    for (const DriveCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CUnitModel model(45, milliseconds(400));
        const Clock::time_point t0{};
        const FieldPoint start = model.PoseAt(t0).position;
        model.SetBoost(c.bBoost, t0);
        model.Command(c.nCode, t0);
        const ModelPose pose = model.PoseAt(t0 + milliseconds(c.nForMs));
        EXPECT_NEAR(pose.position.x - start.x, c.dX, 1e-9);
        EXPECT_NEAR(pose.position.y - start.y, c.dY, 1e-9);
        EXPECT_EQ(pose.dHeading, c.dHeading);
        const bool bMoving = c.nForMs < 400;
        EXPECT_EQ(pose.dSpeed, bMoving ? (c.bBoost ? CFieldModel::BOOST_SPEED : CFieldModel::SPEED) : 0.0);
        EXPECT_EQ(pose.bBoosted, c.bBoost);
        EXPECT_FALSE(pose.bStopped);
    }
}

TEST(FieldModelTest, StopEndsTheMoveAtOnceAndRepeatedCommandsKeepItGoing)
{
    CUnitModel model(27, milliseconds(150));
    const Clock::time_point t0{};
    const FieldPoint start = model.PoseAt(t0).position;
    // A command every 100 ms keeps it moving; boost switched on half-way speeds it up from then on.
    for (int i = 0; i < 5; ++i)
        model.Command(0, t0 + milliseconds(100 * i));
    model.SetBoost(true, t0 + milliseconds(500));
    model.Command(0, t0 + milliseconds(500));
    model.Command(CUnitModel::STOP_CODE, t0 + milliseconds(600));
    const ModelPose stopped = model.PoseAt(t0 + milliseconds(2000));
    EXPECT_NEAR(stopped.position.y - start.y, 0.5 + 0.2, 1e-9);
    EXPECT_EQ(stopped.dSpeed, 0.0);
    EXPECT_TRUE(stopped.bStopped);

    // Driving again after the stop starts from where it stopped.
    model.Command(3, t0 + milliseconds(3000));
    const ModelPose again = model.PoseAt(t0 + milliseconds(3100));
    EXPECT_NEAR(again.position.x - start.x, 0.2, 1e-9);
    EXPECT_NEAR(again.position.y - start.y, 0.7, 1e-9);
    EXPECT_FALSE(again.bStopped);
}

TEST(FieldModelTest, ModelsStartApartInTheirBandsSlotsAndStopAtTheEdge)
{
    const Clock::time_point t0{};
    double dLastX = -FIELD_HALF_SIZE;
    for (std::uint8_t byBand : FIELD_BANDS)
    {
        const ModelPose pose = CUnitModel(byBand, milliseconds(150)).PoseAt(t0);
        EXPECT_GT(pose.position.x, dLastX) << int(byBand);
        dLastX = pose.position.x;
    }
    EXPECT_EQ(CUnitModel(99, milliseconds(150)).PoseAt(t0).nSlot, NO_SLOT);

    CUnitModel model(57, milliseconds(60000));
    model.SetBoost(true, t0);
    model.Command(5, t0);
    const ModelPose pose = model.PoseAt(t0 + milliseconds(60000));
    EXPECT_EQ(pose.position.x, FIELD_HALF_SIZE);
    EXPECT_EQ(pose.position.y, FIELD_HALF_SIZE);
}

} // namespace
