#include "DialogTemplate.h"
#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

HMODULE Module()
{
    return GetModuleHandleW(nullptr);
}

struct ResourceBytes
{
    const BYTE* data = nullptr;
    DWORD size = 0;
};

ResourceBytes LoadJapanese(LPCWSTR type, LPCWSTR name)
{
    HRSRC info = FindResourceExW(Module(), type, name, kJapanese);
    if (info == nullptr)
        return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(Module(), info))), SizeofResource(Module(), info)};
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
    return TRUE;
}

std::vector<WORD> LanguagesOf(LPCWSTR type, LPCWSTR name)
{
    std::vector<WORD> languages;
    EnumResourceLanguagesW(Module(), type, name, CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

// ---- dialog templates

struct ExpectedControl
{
    DWORD id;
    WORD classAtom; // 0 when the class is given by name
    const wchar_t* className;
    WORD textOrdinal; // 0 when the text is a string
    const wchar_t* text;
    short x, y, cx, cy;
    DWORD style;
};

struct ExpectedDialog
{
    const char* name;
    WORD resourceId;
    const wchar_t* caption;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    std::vector<ExpectedControl> controls;
};

const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083;
const DWORD kStaticId = static_cast<DWORD>(IDC_STATIC);

const ExpectedDialog kDialogs[] = {
    {"About",
     IDD_ABOUTBOX,
     L"バージョン情報 Drevon",
     0,
     0,
     235,
     55,
     0x80C800C8,
     0,
     {
         {kStaticId, kStatic, L"", IDR_MAINFRAME, L"", 11, 17, 20, 20, 0x50000003},
         {kStaticId, kStatic, L"", 0, L"Drevon Version 1.0", 40, 10, 119, 8, 0x50020080},
         {IDOK, kButton, L"", 0, L"OK", 178, 7, 50, 16, 0x50030001},
     }},
    {"Main",
     IDD_MAIN,
     L"Drevon - RevorEvudedudu with JoyPad",
     0,
     0,
     223,
     256,
     0x90CA00C0,
     0x00040000,
     {
         {IDC_BAND_LIST, 0, L"SysListView32", 0, L"", 7, 24, 209, 60, 0x50818801},
         {IDC_RESCAN, kButton, L"", 0, L"Tavoの再確認", 175, 7, 42, 14, 0x50010000},
         {IDC_JOY_NAME, kEdit, L"", 0, L"", 7, 7, 165, 14, 0x50810880},
         {IDC_LOG_LIST, kListBox, L"", 0, L"", 7, 89, 209, 160, 0x50A10101},
     }},
};

void PrintTo(const ExpectedDialog& dialog, std::ostream* os)
{
    *os << dialog.name;
}

bool SameClassName(const std::wstring& a, const wchar_t* b)
{
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

class DialogTemplateTest : public testing::TestWithParam<ExpectedDialog>
{
};

TEST_P(DialogTemplateTest, MatchesEveryField)
{
    const ExpectedDialog& want = GetParam();
    EXPECT_EQ(std::vector<WORD>{kJapanese}, LanguagesOf(RT_DIALOG, MAKEINTRESOURCEW(want.resourceId)));
    const ResourceBytes bytes = LoadJapanese(RT_DIALOG, MAKEINTRESOURCEW(want.resourceId));
    ASSERT_NE(nullptr, bytes.data);

    CDialogTemplate got;
    ASSERT_TRUE(got.Parse(bytes.data, bytes.size));
    EXPECT_EQ(0u, got.helpId);
    EXPECT_EQ(want.exStyle, got.exStyle);
    EXPECT_EQ(want.style, got.style);
    EXPECT_EQ(want.x, got.x);
    EXPECT_EQ(want.y, got.y);
    EXPECT_EQ(want.cx, got.cx);
    EXPECT_EQ(want.cy, got.cy);
    EXPECT_EQ(0, got.menu.ordinal);
    EXPECT_EQ(L"", got.menu.name);
    EXPECT_EQ(0, got.windowClass.ordinal);
    EXPECT_EQ(L"", got.windowClass.name);
    EXPECT_EQ(want.caption, got.title);
    EXPECT_EQ(9, got.pointSize);
    EXPECT_EQ(0, got.weight);
    EXPECT_EQ(0, got.italic);
    EXPECT_EQ(DEFAULT_CHARSET, got.charset);
    EXPECT_EQ(L"MS UI Gothic", got.typeface);

    ASSERT_EQ(want.controls.size(), got.items.size());
    for (std::size_t i = 0; i < want.controls.size(); ++i)
    {
        SCOPED_TRACE("control " + std::to_string(i));
        const ExpectedControl& c = want.controls[i];
        const CDialogTemplate::Item& item = got.items[i];
        EXPECT_EQ(c.id, item.id);
        EXPECT_EQ(c.classAtom, item.windowClass.ordinal);
        // windres stores a class given by name upper-cased; class names are case-insensitive.
        EXPECT_TRUE(SameClassName(item.windowClass.name, c.className))
            << "class name is " << testing::PrintToString(item.windowClass.name);
        EXPECT_EQ(c.textOrdinal, item.title.ordinal);
        EXPECT_EQ(c.text, item.title.name);
        EXPECT_EQ(c.x, item.x);
        EXPECT_EQ(c.y, item.y);
        EXPECT_EQ(c.cx, item.cx);
        EXPECT_EQ(c.cy, item.cy);
        EXPECT_EQ(c.style, item.style);
        EXPECT_EQ(0u, item.exStyle);
        EXPECT_EQ(0u, item.helpId);
        EXPECT_EQ(0, item.extraCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTemplateTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<ExpectedDialog>& info) {
                             return std::string(info.param.name);
                         });

INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The dialog manager makes each control of the class the template names, the icon included.
TEST(DialogTemplateWindows, ControlsAreCreatedInTemplateOrderWithTheirClasses)
{
    const INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    const struct
    {
        WORD dialogId;
        std::vector<std::wstring> classes;
    } cases[] = {
        {IDD_ABOUTBOX, {L"Static", L"Static", L"Button"}},
        {IDD_MAIN, {L"SysListView32", L"Button", L"Edit", L"ListBox"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE("dialog " + std::to_string(test.dialogId));
        HWND dialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(test.dialogId), nullptr, IgnoreMessages, 0);
        ASSERT_NE(nullptr, dialog);
        std::vector<std::wstring> classes;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            classes.push_back(name);
        }
        EXPECT_EQ(test.classes, classes);
        if (test.dialogId == IDD_ABOUTBOX)
        {
            HWND iconStatic = GetWindow(dialog, GW_CHILD);
            EXPECT_NE(0, SendMessageW(iconStatic, STM_GETICON, 0, 0));
        }
        DestroyWindow(dialog);
    }
}

// ---- strings

TEST(StringResources, AboutItemInUtf16AndInCodePage932)
{
    EXPECT_EQ(std::vector<WORD>{kJapanese}, LanguagesOf(RT_STRING, MAKEINTRESOURCEW(IDS_ABOUTBOX / 16 + 1)));

    wchar_t wide[64] = L"sentinel";
    const int wideLength = LoadStringW(Module(), IDS_ABOUTBOX, wide, 64);
    EXPECT_EQ(std::wstring(L"バージョン情報 Drevon(&A)..."), std::wstring(wide, wideLength));

    ASSERT_EQ(932u, GetACP()) << "the tests run under the Japanese locale";
    // ー is 0x81 0x5B in CP932: a trail byte that is also '['.
    const char cp932[] = "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x8f\xee\x95\xf1 Drevon(&A)...";
    char narrow[64] = "sentinel";
    const int narrowLength = LoadStringA(Module(), IDS_ABOUTBOX, narrow, sizeof(narrow));
    EXPECT_EQ(std::string(cp932), std::string(narrow, narrowLength > 0 ? narrowLength : 0));
}

// The application title comes from the executable's name, so no string may supply it.
TEST(StringResources, NoApplicationTitleString)
{
    const UINT appTitle = 0xE000;
    wchar_t text[16] = L"sentinel";
    EXPECT_EQ(0, LoadStringW(Module(), appTitle, text, 16));
    EXPECT_EQ(nullptr, FindResourceW(Module(), MAKEINTRESOURCEW(appTitle / 16 + 1), RT_STRING));
}

// ---- icon

#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

TEST(IconResource, NineImagesInThreeSizesAndThreeDepths)
{
    const LPCWSTR groupName = MAKEINTRESOURCEW(IDR_MAINFRAME);
    EXPECT_EQ(std::vector<WORD>{kJapanese}, LanguagesOf(RT_GROUP_ICON, groupName));
    const ResourceBytes group = LoadJapanese(RT_GROUP_ICON, groupName);
    ASSERT_NE(nullptr, group.data);
    WORD header[3] = {0xdead, 0xdead, 0xdead};
    ASSERT_GE(group.size, sizeof(header));
    std::memcpy(header, group.data, sizeof(header));
    EXPECT_EQ(0, header[0]);
    EXPECT_EQ(1, header[1]); // icons, not cursors
    ASSERT_EQ(sizeof(header) + header[2] * sizeof(GroupIconEntry), group.size);

    std::multiset<std::tuple<int, int, int>> images; // size, colour count, bits per pixel
    for (WORD i = 0; i < header[2]; ++i)
    {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data + sizeof(header) + i * sizeof(entry), sizeof(entry));
        SCOPED_TRACE("image id " + std::to_string(entry.id));
        images.insert({entry.width, entry.colorCount, entry.bitCount});
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(1, entry.planes);

        EXPECT_EQ(std::vector<WORD>{kJapanese}, LanguagesOf(RT_ICON, MAKEINTRESOURCEW(entry.id)));
        const ResourceBytes image = LoadJapanese(RT_ICON, MAKEINTRESOURCEW(entry.id));
        ASSERT_NE(nullptr, image.data);
        EXPECT_EQ(entry.bytesInRes, image.size);
        BITMAPINFOHEADER bitmap;
        ASSERT_GE(image.size, sizeof(bitmap));
        std::memcpy(&bitmap, image.data, sizeof(bitmap));
        EXPECT_EQ(entry.width, bitmap.biWidth);
        EXPECT_EQ(2 * entry.height, bitmap.biHeight); // colour bitmap and AND mask
        EXPECT_EQ(entry.bitCount, bitmap.biBitCount);

        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image.data), image.size, TRUE, 0x00030000, entry.width,
                                              entry.height, LR_DEFAULTCOLOR);
        EXPECT_NE(nullptr, icon);
        if (icon)
            DestroyIcon(icon);
    }
    const std::multiset<std::tuple<int, int, int>> expected = {
        {16, 16, 4}, {16, 0, 8},  {16, 0, 24}, {32, 16, 4}, {32, 0, 8},
        {32, 0, 24}, {48, 16, 4}, {48, 0, 8},  {48, 0, 24},
    };
    EXPECT_EQ(expected, images);
}

// ---- version record

TEST(VersionResource, FixedPartStringsAndTranslation)
{
    EXPECT_EQ(std::vector<WORD>{kJapanese}, LanguagesOf(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO)));

    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, path, MAX_PATH));
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_NE(0u, size);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
    EXPECT_EQ(VS_FFI_SIGNATURE, fixed->dwSignature);
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwProductVersionLS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), fixed->dwFileOS);

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(2 * sizeof(WORD), length); // exactly one language and code page
    EXPECT_EQ(0x0411, translation[0]);
    EXPECT_EQ(0x03A4, translation[1]);

    const struct
    {
        const wchar_t* key;
        const wchar_t* value;
    } strings[] = {
        {L"FileVersion", L"1.0.0.1"},
        {L"ProductVersion", L"1.0.0.1"},
        {L"InternalName", L"Drevon.exe"},
        {L"OriginalFilename", L"Drevon.exe"},
    };
    for (const auto& s : strings)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s.key)));
        const std::wstring query = std::wstring(L"\\StringFileInfo\\041103a4\\") + s.key;
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(s.value), std::wstring(value));
    }
}

} // namespace
