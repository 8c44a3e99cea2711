#pragma once

#include "dtmbaselibrary/communication/CommonJobBase.h"

// A request on an open connection. When that ends first, the request ends with it and gets no answer of its own.
class CConnectionJobBase : public CCommonJobBase {
public:
    bool MatchesConnection(const std::wstring& reference) const override;

protected:
    using Event = HRESULT (STDMETHODCALLTYPE IFdtCommunicationEvents::*)(BSTR invokeId, BSTR response);

    using CCommonJobBase::CCommonJobBase;

    const std::wstring& GetCommunicationReference() const { return m_reference; }

    virtual void DoExecute(CConnection& connection) = 0;
    virtual void PostResponse(std::wstring response) { QueueResponse(std::move(response)); }

    // Refuses the request unless the connection takes it.
    void InitializeAt(const CLocation& location, const std::wstring& invokeId, const std::wstring& reference);
    virtual bool Take(const std::shared_ptr<CConnection>& connection) { return connection->TakesRequests(); }
    void ExecuteAt(const CLocation& location);
    void Deliver(const CConnection& connection, Event event) const;

private:
    std::wstring m_reference;
};
