#include "DialogTemplate.h"

bool CDialogTemplate::Parse(const void* data, std::size_t size)
{
    m_pBegin = static_cast<const BYTE*>(data);
    m_nSize = size;
    m_nPos = 0;
    m_bOk = true;

    version = Word();
    signature = Word();
    if (version != 1 || signature != 0xFFFF)
        return false;
    helpId = Dword();
    exStyle = Dword();
    style = Dword();
    const WORD count = Word();
    x = Short();
    y = Short();
    cx = Short();
    cy = Short();
    menu = ReadNameOrOrdinal();
    windowClass = ReadNameOrOrdinal();
    title = Text();
    if (style & DS_SETFONT)
    {
        pointSize = Word();
        weight = Word();
        italic = Byte();
        charset = Byte();
        typeface = Text();
    }

    items.clear();
    for (WORD i = 0; i < count && m_bOk; ++i)
    {
        AlignToDword();
        Item item;
        item.helpId = Dword();
        item.exStyle = Dword();
        item.style = Dword();
        item.x = Short();
        item.y = Short();
        item.cx = Short();
        item.cy = Short();
        item.id = Dword();
        item.windowClass = ReadNameOrOrdinal();
        item.title = ReadNameOrOrdinal();
        item.extraCount = Word();
        m_nPos += item.extraCount;
        items.push_back(item);
    }
    return m_bOk && m_nPos <= m_nSize;
}

BYTE CDialogTemplate::Byte()
{
    if (m_nPos + 1 > m_nSize)
    {
        m_bOk = false;
        return 0;
    }
    return m_pBegin[m_nPos++];
}

WORD CDialogTemplate::Word()
{
    const BYTE low = Byte();
    return static_cast<WORD>(low | (Byte() << 8));
}

DWORD CDialogTemplate::Dword()
{
    const WORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
}

std::wstring CDialogTemplate::Text()
{
    std::wstring text;
    for (WORD ch = Word(); ch != 0 && m_bOk; ch = Word())
        text.push_back(static_cast<wchar_t>(ch));
    return text;
}

CDialogTemplate::NameOrOrdinal CDialogTemplate::ReadNameOrOrdinal()
{
    NameOrOrdinal field;
    const WORD first = Word();
    if (first == 0xFFFF)
    {
        field.ordinal = Word();
    }
    else if (first != 0)
    {
        m_nPos -= 2;
        field.name = Text();
    }
    return field;
}

void CDialogTemplate::AlignToDword()
{
    m_nPos = (m_nPos + 3) & ~static_cast<std::size_t>(3);
}
