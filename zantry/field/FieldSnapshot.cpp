#include "FieldSnapshot.h"

#include <chrono>
#include <cstring>

CFieldSnapshot::CFieldSnapshot() : m_nVersion(0), m_nPresent(0)
{
    for (auto& model : m_words)
    {
        for (auto& word : model)
            word.store(0, std::memory_order_relaxed);
    }
}

void CFieldSnapshot::Write(const CUnitModel* const (&bySlot)[FIELD_SLOTS])
{
    const std::uint32_t nVersion = m_nVersion.load(std::memory_order_relaxed);
    m_nVersion.store(nVersion + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::uint32_t nPresent = 0;
    for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
    {
        if (bySlot[nSlot] == nullptr)
            continue;
        nPresent |= 1u << nSlot;
        std::uint32_t words[MODEL_WORDS] = {};
        std::memcpy(words, bySlot[nSlot], sizeof(CUnitModel));
        for (std::size_t i = 0; i < MODEL_WORDS; ++i)
            m_words[nSlot][i].store(words[i], std::memory_order_relaxed);
    }
    m_nPresent.store(nPresent, std::memory_order_relaxed);
    m_nVersion.store(nVersion + 2, std::memory_order_release);
}

bool CFieldSnapshot::Read(CUnitModel::Clock::time_point now, ModelPose (&poses)[FIELD_SLOTS],
                          bool (&present)[FIELD_SLOTS], SlotCopied pfnSlotCopied, void* pContext) const
{
    std::uint32_t words[FIELD_SLOTS][MODEL_WORDS];
    std::uint32_t nPresent = 0;
    for (int nTry = 0; nTry < READ_TRIES; ++nTry)
    {
        const std::uint32_t nBefore = m_nVersion.load(std::memory_order_acquire);
        if (nBefore % 2 != 0)
            continue;
        nPresent = m_nPresent.load(std::memory_order_relaxed);
        for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
        {
            for (std::size_t i = 0; i < MODEL_WORDS; ++i)
                words[nSlot][i] = m_words[nSlot][i].load(std::memory_order_relaxed);
            if (pfnSlotCopied != nullptr)
                pfnSlotCopied(pContext, nSlot);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_nVersion.load(std::memory_order_relaxed) != nBefore)
            continue;
        for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
        {
            present[nSlot] = (nPresent & (1u << nSlot)) != 0;
            if (!present[nSlot])
                continue;
            CUnitModel model(FIELD_BANDS[nSlot], std::chrono::milliseconds(0));
            std::memcpy(static_cast<void*>(&model), words[nSlot], sizeof(CUnitModel));
            poses[nSlot] = model.PoseAt(now);
        }
        return true;
    }
    return false;
}
