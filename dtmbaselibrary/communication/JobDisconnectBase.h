#pragma once

#include "dtmbaselibrary/communication/ConnectionJobBase.h"

// Ends a connection at its requester's wish, whatever the answer is.
class CJobDisconnectBase : public CConnectionJobBase {
public:
    void Execute() override;
    void Finish() override;

protected:
    using CConnectionJobBase::CConnectionJobBase;

    void InitializeBase(const std::wstring& invokeId, const std::wstring& reference);
    void PostResponse(std::wstring response) override;
};
