#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// A parsed extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items), read field
// by field from the bytes of a compiled RT_DIALOG resource.
class CDialogTemplate
{
public:
    // A field that names either an ordinal (written as 0xFFFF, n) or a string; both empty for 0x0000.
    struct NameOrOrdinal
    {
        WORD ordinal = 0;
        std::wstring name;
    };

    struct Item
    {
        DWORD helpId = 0;
        DWORD exStyle = 0;
        DWORD style = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
        DWORD id = 0;
        NameOrOrdinal windowClass;
        NameOrOrdinal title;
        WORD extraCount = 0;
    };

    // False when the bytes are not a whole DLGTEMPLATEEX; the fields are then incomplete.
    bool Parse(const void* data, std::size_t size);

    WORD version = 0;
    WORD signature = 0;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::wstring title;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<Item> items;

private:
    BYTE Byte();
    WORD Word();
    DWORD Dword();
    short Short() { return static_cast<short>(Word()); }
    std::wstring Text();
    NameOrOrdinal ReadNameOrOrdinal();
    void AlignToDword();

    const BYTE* m_pBegin = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nPos = 0;
    bool m_bOk = true;
};
