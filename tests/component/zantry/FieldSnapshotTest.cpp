#include "zantry/field/FieldSnapshot.h"

#include <gtest/gtest.h>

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

// Whether every slot of a read is the pose of that slot in set.
bool ReadIs(const ModelSet& set, const ModelPose (&poses)[FIELD_SLOTS], const bool (&present)[FIELD_SLOTS])
{
    for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
    {
        if (!present[nSlot] || !SamePose(set.models[nSlot].PoseAt(AT), poses[nSlot]))
            return false;
    }
    return true;
}

// Writes a set into the snapshot once a copy has taken the words of one slot, in the first copies
// of a read: a write placed inside a copy, the same on every run.
struct WriteInsideCopy
{
    CFieldSnapshot* pSnapshot;
    const ModelSet* pNext;
    std::size_t nAfterSlot;
    int nCopiesLeft;

    static void SlotCopied(void* pContext, std::size_t nSlot)
    {
        auto& self = *static_cast<WriteInsideCopy*>(pContext);
        if (nSlot != self.nAfterSlot || self.nCopiesLeft == 0)
            return;
        --self.nCopiesLeft;
        self.pSnapshot->Write(self.pNext->bySlot);
    }
};

// A read gives one write whole, the last one before the copy that no write overlapped, or nothing.
TEST(FieldSnapshotTest, AReadIsOneWriteWholeOrNone)
{
    enum class Whole
    {
        First,
        Second,
        None
    };
    const struct
    {
        const char* name;
        std::size_t nAfterSlot;
        int nOverlapped;
        Whole expected;
    } cases[] = {
        {"no write during the copy", 0, 0, Whole::First},
        {"a write between two slots of the first copy", 1, 1, Whole::Second},
        {"a write after the last slot of the first copy", FIELD_SLOTS - 1, 1, Whole::Second},
        {"writes inside the first copies, one short of the tries", 2, CFieldSnapshot::READ_TRIES - 1, Whole::Second},
        {"a write inside every copy", 2, CFieldSnapshot::READ_TRIES, Whole::None},
    };
    const ModelSet first(0, false);
    const ModelSet second(5, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFieldSnapshot snapshot;
        snapshot.Write(first.bySlot);
        WriteInsideCopy hook{&snapshot, &second, c.nAfterSlot, c.nOverlapped};
        ModelPose poses[FIELD_SLOTS];
        bool present[FIELD_SLOTS] = {};
        const bool bRead = snapshot.Read(AT, poses, present, &WriteInsideCopy::SlotCopied, &hook);
        EXPECT_EQ(0, hook.nCopiesLeft) << "every planned write was placed in a copy";
        EXPECT_EQ(c.expected != Whole::None, bRead);
        if (c.expected != Whole::None)
        {
            EXPECT_TRUE(ReadIs(c.expected == Whole::First ? first : second, poses, present));
        }
    }
}

} // namespace
