#pragma once

#include "zantry/field/FieldShare.h"

#include <windows.h>

#include <string>

// The library's end of the field view: the shared models and the view's process, ZantryField.exe
// beside the library. The view is a process of its own so that its drawing never holds a lock of
// the caller's process, nor is cut off in the middle when that process exits.
class CFieldLink
{
public:
    static const char VIEW_PROGRAM[];

    CFieldLink() = default;
    ~CFieldLink();
    CFieldLink(const CFieldLink&) = delete;
    CFieldLink& operator=(const CFieldLink&) = delete;

    // Shares the models and starts the view; on failure, why, and the link stays closed.
    bool Open(std::string& error);
    bool IsOpen() const;
    void Publish(const CUnitModel* const (&bySlot)[FIELD_SLOTS]);

private:
    HANDLE m_hMapping = nullptr;
    FieldShare* m_pShare = nullptr;
};
