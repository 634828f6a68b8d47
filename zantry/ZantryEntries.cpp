#include "transmitter/ZantryLib.h"
#include "zantry/Settings.h"
#include "zantry/SettingsSource.h"
#include "zantry/SerialUnits.h"
#include "zantry/Simulator.h"

#include <cstdio>
#ifdef _WIN32
#include "zantry/FieldView.h"
#endif
#include <mutex>

// The five exported entries. The settings are read once, at the first call, not while the
// loader runs the library's start-up.

namespace {

struct Library
{
    std::mutex lock;
    CJournal journal;
    CSimulator simulator;
    CSerialUnits serial; // after the simulated units

    explicit Library(const ZantrySettings& settings)
        : simulator(settings, journal), serial(settings, journal, settings.bands.size())
    {
    }

    bool ForSerial(TxHandle hTransmitter) const { return serial.Holds(hTransmitter); }
};

// The poses go into the journal; the view, on its own thread, takes a copy of them under the lock.
void StartField(Library& library)
{
    library.simulator.JournalField();
#ifdef _WIN32
    if (!CFieldView::Start([&library] {
            std::lock_guard<std::mutex> guard(library.lock);
            return library.simulator.Poses();
        }))
        library.journal.Write("error ZantryLib: the field view cannot start");
#endif
}

// Never destroyed: a caller may still close its handles while the process's statics go away.
Library& TheLibrary()
{
    static Library* pLibrary = [] {
        std::vector<std::string> errors;
        const ZantrySettings settings = ApplySettings(ReadSettingEntries(errors), errors);
        Library* pNew = new Library(settings);
        if (!settings.journalPath.empty() && !pNew->journal.Open(settings.journalPath))
            errors.push_back("ZantryLib: journal \"" + Printable(settings.journalPath) +
                             "\" cannot be written; no journal");
        pNew->journal.Write("start " + DescribeSettings(settings));
        for (const std::string& error : errors)
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            pNew->journal.Write("error " + error);
        }
        std::fflush(stderr);
        if (settings.nField != 0)
            StartField(*pNew);
        return pNew;
    }();
    return *pLibrary;
}

} // namespace

extern "C" {

int WINAPI TxOpen(TxHandle* phTransmitter, int nContext, int nFlags)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (!library.serial.IsEmpty() && !library.simulator.HasFreeUnit())
        return library.serial.Open(phTransmitter, nContext, nFlags);
    return library.simulator.Open(phTransmitter, nContext, nFlags);
}

int WINAPI TxClose(TxHandle hTransmitter, int nReserved)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.ForSerial(hTransmitter))
        return library.serial.Close(hTransmitter, nReserved);
    return library.simulator.Close(hTransmitter, nReserved);
}

int WINAPI TxCommand(TxHandle hTransmitter, int nCode, int nReserved)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.ForSerial(hTransmitter))
        return library.serial.Command(hTransmitter, nCode, nReserved);
    return library.simulator.Command(hTransmitter, nCode, nReserved);
}

int WINAPI TxGetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.ForSerial(hTransmitter))
        return library.serial.GetInfo(hTransmitter, pInfo);
    return library.simulator.GetInfo(hTransmitter, pInfo);
}

int WINAPI TxBoost(TxHandle hTransmitter, int nOn)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.ForSerial(hTransmitter))
        return library.serial.Boost(hTransmitter, nOn);
    return library.simulator.Boost(hTransmitter, nOn);
}

} // extern "C"
