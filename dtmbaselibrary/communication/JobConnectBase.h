#pragma once

#include "dtmbaselibrary/communication/CommonJobBase.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"

// Opens a connection for a child DTM.
class CJobConnectBase : public CCommonJobBase {
public:
    void Execute() override;
    void Finish() override;
    bool HoldsTheWayToTheBus() const override { return true; }
    void Refuse() override;
    std::wstring TakeUnknownConnection() override;

protected:
    using CCommonJobBase::CCommonJobBase;

    // On the thread that received the request. Makes the connection, which joins the list only on success.
    void InitializeBase(const std::wstring& invokeId, IFdtCommunicationEvents* requester);
    virtual std::shared_ptr<CConnection> CreateConnection(IFdtCommunicationEvents& requester);
    CConnection& GetConnection() const { return *m_connection; }

    // A version that is set before the answer is posted is reported to a requester that can take it.
    virtual void DoExecute(SchemaVersion& fdtVersion) = 0;
    void PostResponse(bool success, std::wstring response);

private:
    std::shared_ptr<CConnection> m_connection;
    bool m_success = false;
    bool m_unknown = false; // opened, but its requester never heard of it
    SchemaVersion m_fdtVersion;
};
