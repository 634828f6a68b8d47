#include "transmitter/ZantryLib.h"
#include "zantry/front/UnitFront.h"
#include "zantry/radiounits/RadioUnits.h"
#include "zantry/serial/SerialUnits.h"
#include "zantry/settings/Settings.h"
#include "zantry/settings/SettingsSource.h"
#include "zantry/sim/SimulatedUnits.h"

#include <cstdio>
#ifdef _WIN32
#include "zantry/field/FieldLink.h"
#include "zantry/notice/NoticeLink.h"
#endif
#include <functional>
#include <mutex>

// The five exported entries. The settings are read once, at the first call, not while the
// loader runs the library's start-up.

namespace {

struct Library
{
    std::mutex lock;
    CJournal journal;
    CSimulatedUnits simulated;
    CSerialUnits serial;
    CRadioUnits crsf;
    CRadioUnits sbus;
    CUnitFront front; // the simulated units first, then the serial, CRSF and SBUS ones
#ifdef _WIN32
    CFieldLink field;
    CNoticeLink notice;
#endif

    explicit Library(const ZantrySettings& settings)
        : simulated(settings, journal),
          serial(settings, journal),
          crsf(RadioKind::Crsf(settings), journal),
          sbus(RadioKind::Sbus(settings), journal),
          front({&simulated, &serial, &crsf, &sbus}, journal)
    {
    }
};

// Under the lock, after a call that may have moved a model: the view's copy follows at once, and
// the view reads it without ever holding the caller up.
void PublishField(Library& library)
{
#ifdef _WIN32
    if (!library.field.IsOpen())
        return;
    const CUnitModel* bySlot[FIELD_SLOTS];
    library.simulated.FieldModels(bySlot);
    library.field.Publish(bySlot);
#else
    (void)library;
#endif
}

// The models' start goes into the journal, and the view's process starts beside the caller's.
void StartField(Library& library, std::vector<std::string>& errors)
{
    library.simulated.JournalField();
#ifdef _WIN32
    std::string error;
    if (!library.field.Open(error))
        errors.push_back(error);
    PublishField(library);
#else
    (void)errors;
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
        if (settings.nField != 0)
            StartField(*pNew, errors);
#ifdef _WIN32
        // Once per process, as the settings are read: a user with no console sees the problems too.
        std::string noticeError;
        if (settings.nNotice != 0 && !errors.empty() && !pNew->notice.Open(errors, noticeError))
            errors.push_back(noticeError);
#endif
        for (const std::string& error : errors)
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            pNew->journal.Write("error " + error);
        }
        std::fflush(stderr);
        return pNew;
    }();
    return *pLibrary;
}

// Under the lock; a call that may have moved a model has the field follow.
template <class Call>
int Entered(bool bMoves, Call call)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    const int nStatus = call(library.front);
    if (bMoves)
        PublishField(library);
    return nStatus;
}

} // namespace

extern "C" {

int WINAPI TxOpen(TxHandle* phTransmitter, int nContext, int nFlags)
{
    // A unit that takes time to answer is waited for outside the lock, so no other call waits too.
    std::function<void()> prepare;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> guard(library.lock);
        prepare = library.front.PrepareOpen();
    }
    prepare();
    return Entered(false, [&](CUnitFront& front) { return front.Open(phTransmitter, nContext, nFlags); });
}

int WINAPI TxClose(TxHandle hTransmitter, int nReserved)
{
    return Entered(true, [&](CUnitFront& front) { return front.Close(hTransmitter, nReserved); });
}

int WINAPI TxCommand(TxHandle hTransmitter, int nCode, int nReserved)
{
    return Entered(true, [&](CUnitFront& front) { return front.Command(hTransmitter, nCode, nReserved); });
}

int WINAPI TxGetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    return Entered(false, [&](CUnitFront& front) { return front.GetInfo(hTransmitter, pInfo); });
}

int WINAPI TxBoost(TxHandle hTransmitter, int nOn)
{
    return Entered(true, [&](CUnitFront& front) { return front.Boost(hTransmitter, nOn); });
}

} // extern "C"
