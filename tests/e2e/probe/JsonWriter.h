/*
 * Declares a streaming writer whose members take a key inside an object and nullptr inside an
 * array.
 */
#pragma once

#include <string>

// Builds one JSON document as UTF-8; the caller keeps the nesting right.
class CJsonWriter
{
public:
    void BeginObject(const char* key = nullptr);
    void EndObject();
    void BeginArray(const char* key = nullptr);
    void EndArray();
    void Key(const char* key);
    void String(const char* key, const std::wstring& value);
    void Number(const char* key, long long value);
    void Bool(const char* key, bool value);
    void Handle(const char* key, const void* value);

    // Refers to the live buffer, so later writes change it.
    const std::string& Text() const { return m_text; }

private:
    void Separate();
    void QuotedUtf8(const std::string& utf8);

    std::string m_text;
    // True once a value is complete, so whatever follows at that level needs a comma first.
    bool m_bNeedComma = false;
};
