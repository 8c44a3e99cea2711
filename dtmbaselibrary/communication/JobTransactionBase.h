#pragma once

#include "dtmbaselibrary/communication/ConnectionJobBase.h"

// One exchange of data on a connection.
class CJobTransactionBase : public CConnectionJobBase {
public:
    void Execute() override;
    void Finish() override;

protected:
    using CConnectionJobBase::CConnectionJobBase;

    void InitializeBase(const std::wstring& invokeId, const std::wstring& reference);
};
