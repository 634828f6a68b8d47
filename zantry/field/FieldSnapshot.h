#pragma once

#include "zantry/sim/UnitModel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The models the field view draws, in memory the library shares with the view's own process: the
// first unit of each band's slot. The library writes it as each call returns and never waits for
// the view; the view copies it whole and tries again if a write came in between.
class CFieldSnapshot
{
public:
    // The view stops trying after this many writes in a row have overlapped its copy.
    static const int READ_TRIES = 100;

    // In zeroed shared memory, or anywhere for a test: no slot holds a model yet.
    CFieldSnapshot();

    // bySlot[i] is the model to draw in slot i, or nullptr for a slot with no unit.
    void Write(const CUnitModel* const (&bySlot)[FIELD_SLOTS]);
    // Called with each slot's index once that slot's words are copied; a test writes there to place a
    // write inside a copy.
    using SlotCopied = void (*)(void* pContext, std::size_t nSlot);

    // The poses at now of the slots that hold a model; false if no whole copy could be taken.
    bool Read(CUnitModel::Clock::time_point now, ModelPose (&poses)[FIELD_SLOTS], bool (&present)[FIELD_SLOTS],
              SlotCopied pfnSlotCopied = nullptr, void* pContext = nullptr) const;

private:
    static_assert(std::is_trivially_copyable<CUnitModel>::value, "a model is copied as bytes");
    static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "shared between processes");
    static const std::size_t MODEL_WORDS = (sizeof(CUnitModel) + 3) / 4;

    // Odd while a write is under way. Every word is atomic, so a copy that overlaps a write is
    // only ever thrown away, never a data race.
    std::atomic<std::uint32_t> m_nVersion;
    std::atomic<std::uint32_t> m_nPresent; // a bit per slot
    std::atomic<std::uint32_t> m_words[FIELD_SLOTS][MODEL_WORDS];
};
