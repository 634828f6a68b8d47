/*
 * Checks a snapshot that takes models from a writer and gives a reader their poses for a chosen
 * moment. Write takes one pointer per slot, null for an empty one, and Read returns false when it
 * has no copy to give. The threaded test alternates two sets that differ in every slot, so a read
 * that mixed two writes would match neither.
 */
#include "zantry/FieldSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using std::chrono::milliseconds;
using Clock = CUnitModel::Clock;

// Four models, each driven its own way from t0, so that every slot of one set differs from the other.
struct ModelSet
{
    CUnitModel models[FIELD_SLOTS];
    // Points into this object's own models, so a copied ModelSet would still point at the
    // original's.
    const CUnitModel* bySlot[FIELD_SLOTS];

    ModelSet(int nCode, bool bBoost)
        : models{CUnitModel(27, milliseconds(500)), CUnitModel(35, milliseconds(500)),
                 CUnitModel(45, milliseconds(500)), CUnitModel(57, milliseconds(500))},
          bySlot{&models[0], &models[1], &models[2], &models[3]}
    {
        for (int i = 0; i < static_cast<int>(FIELD_SLOTS); ++i)
        {
            models[i].SetBoost(bBoost, Clock::time_point{});
            // The code wraps at 8: a start of 5 gives 5, 6, 7, 0, and a start of 0 gives 0, 1, 2,
            // 3, so no slot has the same code in both sets.
            models[i].Command((nCode + i) % 8, Clock::time_point{});
        }
    }
};

// Inside the 500 ms hold, so the models are still moving.
const Clock::time_point AT = Clock::time_point{} + milliseconds(300);

TEST(FieldSnapshotTest, GivesThePosesOfTheSlotsWritten)
{
    CFieldSnapshot snapshot;
    ModelPose poses[FIELD_SLOTS];
    // Set to true beforehand to show that Read clears them itself.
    bool present[FIELD_SLOTS] = {true, true, true, true};
    ASSERT_TRUE(snapshot.Read(AT, poses, present));
    EXPECT_FALSE(present[0] || present[1] || present[2] || present[3]) << "nothing written yet";

    const ModelSet set(3, true);
    const CUnitModel* const bySlot[FIELD_SLOTS] = {&set.models[0], nullptr, &set.models[2], nullptr};
    snapshot.Write(bySlot);
    ASSERT_TRUE(snapshot.Read(AT, poses, present));
    EXPECT_TRUE(present[0] && !present[1] && present[2] && !present[3]);
    EXPECT_TRUE(SamePose(set.models[0].PoseAt(AT), poses[0]));
    EXPECT_TRUE(SamePose(set.models[2].PoseAt(AT), poses[2]));
}

// One thread writes two sets in turn as fast as it can; every copy the other takes is one set whole.
TEST(FieldSnapshotTest, AReadOverlappingWritesIsOneWriteWholeOrNone)
{
    const ModelSet a(0, false);
    const ModelSet b(5, true);
    CFieldSnapshot snapshot;
    snapshot.Write(a.bySlot);
    std::atomic<bool> bDone(false);
    std::thread writer([&] {
        for (long i = 0; !bDone.load(); ++i)
            snapshot.Write(i % 2 == 0 ? b.bySlot : a.bySlot);
    });
    int nWhole = 0;
    int nMixed = 0;
    for (int i = 0; i < 20000; ++i)
    {
        ModelPose poses[FIELD_SLOTS];
        bool present[FIELD_SLOTS];
        // A refused read is allowed and counts as neither whole nor mixed.
        if (!snapshot.Read(AT, poses, present))
            continue;
        bool bAllA = true;
        bool bAllB = true;
        for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
        {
            bAllA = bAllA && present[nSlot] && SamePose(a.models[nSlot].PoseAt(AT), poses[nSlot]);
            bAllB = bAllB && present[nSlot] && SamePose(b.models[nSlot].PoseAt(AT), poses[nSlot]);
        }
        ++(bAllA || bAllB ? nWhole : nMixed);
    }
    // Has to come before join, because the writer loops until it sees this.
    bDone = true;
    writer.join();
    EXPECT_EQ(0, nMixed);
    // Otherwise the test would pass even if every Read had been refused.
    EXPECT_GT(nWhole, 0);
}

} // namespace
