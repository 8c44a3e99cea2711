#pragma once

#include "dtmbaselibrary/communication/ConnectionJobBase.h"

// Ends a connection at its requester's wish, whatever the answer is.
class CJobDisconnectBase : public CConnectionJobBase {
public:
    ~CJobDisconnectBase() override;

    void Execute() override;
    void Finish() override;

protected:
    using CConnectionJobBase::CConnectionJobBase;

    void InitializeBase(const std::wstring& invokeId, const std::wstring& reference);
    void PostResponse(std::wstring response) override;

private:
    bool Take(const std::shared_ptr<CConnection>& connection) override;

    // Until the disconnect is carried out; should it never be, the connection takes requests again.
    std::weak_ptr<CConnection> m_taken;
};
