#include "UnitKind.h"

#include <utility>

CUnitKind::CUnitKind(std::vector<std::uint8_t> bands, TxHandle hFirst, const char* modelName)
    : m_bands(std::move(bands)), m_hFirst(hFirst), m_modelName(modelName)
{
}

std::size_t CUnitKind::Count() const
{
    return m_bands.size();
}

std::uint8_t CUnitKind::Band(std::size_t nUnit) const
{
    return m_bands[nUnit];
}

TxHandle CUnitKind::FirstHandle() const
{
    return m_hFirst;
}

const char* CUnitKind::ModelName() const
{
    return m_modelName;
}
