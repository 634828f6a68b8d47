#pragma once

#include "transmitter/ZantryLib.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The entry a call came in by, as the front tells a kind.
enum class Entry
{
    OPEN,
    CLOSE,
    COMMAND,
    GET_INFO,
    BOOST
};

// One kind of transmitter unit behind the front, with only what sets the kind apart: the front
// owns the handles, the argument checks, the refused-until-all-closed rule, the journal's call
// lines and the units' numbers. It calls a kind for one of the kind's own units (counted from 0)
// with arguments it has checked.
class CUnitKind
{
public:
    // What TxGetInfo writes for a unit: nothing, the band byte alone, or the whole record.
    enum InfoWritten
    {
        INFO_NONE,
        INFO_BAND,
        INFO_RECORD
    };

    // One band byte per unit; the kind's handles count up from hFirst, apart from other kinds';
    // modelName starts the record's model name, before the band: "Zantry TX-".
    CUnitKind(std::vector<std::uint8_t> bands, TxHandle hFirst, const char* modelName);
    virtual ~CUnitKind() = default;
    CUnitKind(const CUnitKind&) = delete;
    CUnitKind& operator=(const CUnitKind&) = delete;

    std::size_t Count() const;
    std::uint8_t Band(std::size_t nUnit) const;
    TxHandle FirstHandle() const;
    const char* ModelName() const;

    // Each call the front hands this kind, before it checks the call's arguments.
    virtual void Enter(Entry /*entry*/) {}
    // Before an open that is to reach the unit, with no lock of the library held (so other calls,
    // even at once on other threads, go on): a kind whose open waits for its device waits here.
    virtual void Prepare(std::size_t /*nUnit*/) {}
    // The status TxOpen returns. bRefused: no handle, and the unit is skipped until none of this
    // kind's units is held.
    virtual int Open(std::size_t nUnit, bool& bRefused) = 0;
    // Leaves the unit's model at rest, since nothing drives it once its unit is closed.
    virtual void Close(std::size_t nUnit) = 0;
    virtual int Command(std::size_t nUnit, int nCode) = 0;
    virtual int Boost(std::size_t nUnit, bool bOn) = 0;
    virtual InfoWritten Info(std::size_t /*nUnit*/) { return INFO_RECORD; }
    // The unit's own serial number; none, and the front numbers it by its place among all units.
    virtual std::optional<std::uint32_t> SerialNumber(std::size_t /*nUnit*/) const { return std::nullopt; }
    // After the call's journal line; no unit when the call reached none.
    virtual void Done(Entry /*entry*/, std::optional<std::size_t> /*unit*/, int /*nStatus*/) {}

private:
    std::vector<std::uint8_t> m_bands;
    TxHandle m_hFirst;
    const char* m_modelName;
};
