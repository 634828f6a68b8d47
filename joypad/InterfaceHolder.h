#pragma once

// Owns one reference to a COM interface: releases it, if any, and clears the pointer when destroyed.
template <class TInterface>
class CInterfaceHolder
{
public:
    CInterfaceHolder() : m_p(nullptr) {}
    ~CInterfaceHolder()
    {
        if (m_p != nullptr)
            m_p->Release();
        m_p = nullptr;
    }
    CInterfaceHolder(const CInterfaceHolder&) = delete;
    CInterfaceHolder& operator=(const CInterfaceHolder&) = delete;

    TInterface* operator->() const { return m_p; }
    bool IsNull() const { return m_p == nullptr; }
    // Out-parameter form for creation functions; only valid while the holder is empty.
    void** OutPointer() { return reinterpret_cast<void**>(&m_p); }

private:
    TInterface* m_p;
};
