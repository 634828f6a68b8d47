/*
 * Turns a series of calls into compact JSON text, appended to one string. Each member or element
 * goes through Key, which first lets Separate settle the comma owed by the previous value and then
 * writes the name, if there is one. A finished value or a closed bracket sets the comma flag
 * again, while an opening bracket leaves it clear. Nothing checks the nesting, so an unmatched
 * Begin or End goes straight into the text.
 */
#include "JsonWriter.h"

#include <windows.h>

#include <cstdio>

namespace {
std::string ToUtf8(const std::wstring& text)
{
    // A length of 0 makes WideCharToMultiByte fail, so empty text never reaches it.
    if (text.empty())
        return std::string();
    // With an explicit length the size covers the characters alone, with no terminator to trim.
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], size, nullptr, nullptr);
    return utf8;
}
}

void CJsonWriter::Separate()
{
    if (m_bNeedComma)
        m_text += ',';
    m_bNeedComma = false;
}

void CJsonWriter::QuotedUtf8(const std::string& utf8)
{
    m_text += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
    // characters.
    for (unsigned char c : utf8)
    {
        if (c == '"' || c == '\\')
        {
            m_text += '\\';
            m_text += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            m_text += escaped;
        }
        else
        {
            m_text += static_cast<char>(c);
        }
    }
    m_text += '"';
}

void CJsonWriter::Key(const char* key)
{
    // Clears the flag too, so a value written without a key right after Key gets no comma between
    // the colon and itself.
    Separate();
    if (key)
    {
        QuotedUtf8(key);
        m_text += ':';
    }
}

void CJsonWriter::BeginObject(const char* key)
{
    Key(key);
    m_text += '{';
}

void CJsonWriter::EndObject()
{
    m_text += '}';
    m_bNeedComma = true;
}

void CJsonWriter::BeginArray(const char* key)
{
    Key(key);
    m_text += '[';
}

void CJsonWriter::EndArray()
{
    m_text += ']';
    m_bNeedComma = true;
}

void CJsonWriter::String(const char* key, const std::wstring& value)
{
    Key(key);
    QuotedUtf8(ToUtf8(value));
    m_bNeedComma = true;
}

void CJsonWriter::Number(const char* key, long long value)
{
    Key(key);
    m_text += std::to_string(value);
    m_bNeedComma = true;
}

void CJsonWriter::Bool(const char* key, bool value)
{
    Key(key);
    m_text += value ? "true" : "false";
    m_bNeedComma = true;
}

void CJsonWriter::Handle(const char* key, const void* value)
{
    // Going through UINT_PTR keeps a 32-bit handle from being sign-extended; null is written as 0.
    Number(key, static_cast<long long>(reinterpret_cast<UINT_PTR>(value)));
}
