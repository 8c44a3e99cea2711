#pragma once

#include <windows.h>

#include <comdef.h>

// What code outside our libraries derives from to throw its own exceptions through a DTM. Every DTM exports it.
class __declspec(dllexport) IBaseExceptionAdapter {
public:
    IBaseExceptionAdapter();
    IBaseExceptionAdapter(const IBaseExceptionAdapter& other);
    IBaseExceptionAdapter& operator=(const IBaseExceptionAdapter& other);
    virtual ~IBaseExceptionAdapter();

    virtual unsigned short GetErrorCode() const = 0;
    virtual _bstr_t GetLocation() const = 0;
    virtual _bstr_t GetDetails() const = 0;
};
