#pragma once

// Root of the framework's classes: polymorphic destruction, and no copying of objects
// that stand for system handles.
class CObject
{
public:
    virtual ~CObject() = default;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};
