#include "zantry/sim/UnitModel.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(UnitModelTest, MovesOnlyForTheHoldTimeAfterEachCommand)
{
    CUnitModel model(45, milliseconds(150));
    const CUnitModel::Clock::time_point t0{};

    EXPECT_FALSE(model.IsMoving(t0));
    EXPECT_EQ(CUnitModel::NO_COMMAND, model.LastCommand());

    model.Command(4, t0);
    EXPECT_EQ(4, model.LastCommand());
    EXPECT_TRUE(model.IsMoving(t0 + milliseconds(149)));
    EXPECT_FALSE(model.IsMoving(t0 + milliseconds(150)));

    model.Command(0, t0 + milliseconds(100)); // a repeated command stretches the burst
    EXPECT_TRUE(model.IsMoving(t0 + milliseconds(200)));

    model.Command(CUnitModel::STOP_CODE, t0 + milliseconds(210));
    EXPECT_EQ(CUnitModel::STOP_CODE, model.LastCommand());
    EXPECT_FALSE(model.IsMoving(t0 + milliseconds(210)));
}

TEST(UnitModelTest, KeepsBoostApartFromCommands)
{
    CUnitModel model(27, milliseconds(150));
    EXPECT_FALSE(model.IsBoosted());
    model.SetBoost(true, CUnitModel::Clock::time_point{});
    model.Command(9, CUnitModel::Clock::time_point{});
    EXPECT_TRUE(model.IsBoosted());
    model.SetBoost(false, CUnitModel::Clock::time_point{});
    EXPECT_FALSE(model.IsBoosted());
    EXPECT_EQ(27, model.Band());
}

} // namespace
