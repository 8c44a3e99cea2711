/*
 * Declares the channel as one COM object behind seven dual interfaces, and defines the frames in
 * which its methods run. ReturnFlag, ReturnText and ReturnTextOrNull start from a neutral result
 * and run the work through Guarded, which locks the DTM's lifetime and turns an exception into a
 * log entry and false. Forward puts the state check and the job handler on top of ReturnFlag. An
 * id has to be set before GetParameterXML and SetParameterXML accept a call.
 */
#pragma once

#include "dtmbaselibrary/communication/ChannelOwner.h"
#include "dtmbaselibrary/communication/IChannelAdministration.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "platform/com/Dispatch.h"
#include "platform/idl/TypeLibraries.h"
#include "platform/xml/Document.h"

#include <memory>
#include <vector>

// A declaration is enough for the return type of Properties below. A file that calls Properties
// has to include ChannelProperties.h.
class CChannelProperties;

// The point below which child DTMs hang, and through which they reach the bus. It checks each call against the DTM's
// state and hands requests to the job handler. A failure is logged and shows in the result, seldom in the HRESULT.
//
// A DTM has hundreds of channels, so one holds no XML document until it is given one.
class CChannel
    : public com::ComObject<com::Dual<IChannelConfiguration, CompanionLibrary, IDispatch>,
                            com::Dual<IFdtChannel, FdtLibrary>, com::Dual<IFdtCommunication, FdtLibrary>,
                            com::Dual<IFdtChannelScan, FdtLibrary>, com::Dual<IFdtChannelSubTopology, FdtLibrary>,
                            com::Dual<IFdtChannelSubTopology2, FdtLibrary>,
                            com::Dual<IFdtFunctionBlockData, FdtLibrary>> {
public:
    // Only stores what it is given and does not call the DTM. The channel starts without id,
    // protocols and parameters.
    CChannel(ChannelOwner dtm, const ChannelData& data) : m_dtm(std::move(dtm)), m_data(data) {}

    // IChannelConfiguration
    HRESULT STDMETHODCALLTYPE SetParameterXML(BSTR document) override;
    HRESULT STDMETHODCALLTYPE GetParameterXML(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE IsChannelProtected(VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetChannelFlags(long* result) override;
    HRESULT STDMETHODCALLTYPE GetChannelId(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE SetChannelId(BSTR channelId) override;
    HRESULT STDMETHODCALLTYPE GetChannelTag(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE SetChannelTag(BSTR tag) override;
    HRESULT STDMETHODCALLTYPE GetSupportedProtocolsXML(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE AddSupportedProtocol(BSTR protocolId, BSTR protocolName) override;
    // The interface declares these two slots, so the class has to override them, though they do no
    // work.
    HRESULT STDMETHODCALLTYPE ReservedSlot17(long, long, long, long, long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReservedSlot18(long, long) override { return E_NOTIMPL; }

    // IFdtChannel
    HRESULT STDMETHODCALLTYPE GetChannelPath(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE GetChannelParameters(BSTR path, BSTR protocolId, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE SetChannelParameters(BSTR path, BSTR protocolId, BSTR document,
                                                   VARIANT_BOOL* result) override;

    // IFdtCommunication
    HRESULT STDMETHODCALLTYPE Abort(BSTR request) override;
    HRESULT STDMETHODCALLTYPE ConnectRequest(IFdtCommunicationEvents* requester, BSTR invokeId, BSTR protocolId,
                                             BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE DisconnectRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE TransactionRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetSupportedProtocols(BSTR* result) override;
    // The three sequence calls answer false without asking the DTM or the job handler, so the
    // answer is the same after the DTM has gone.
    HRESULT STDMETHODCALLTYPE SequenceBegin(BSTR, VARIANT_BOOL* result) override { return Decline(result); }
    HRESULT STDMETHODCALLTYPE SequenceStart(BSTR, VARIANT_BOOL* result) override { return Decline(result); }
    HRESULT STDMETHODCALLTYPE SequenceEnd(BSTR, VARIANT_BOOL* result) override { return Decline(result); }

    // IFdtChannelScan
    HRESULT STDMETHODCALLTYPE ScanRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE CancelAction(BSTR invokeId, VARIANT_BOOL* result) override;

    // IFdtChannelSubTopology and IFdtChannelSubTopology2
    HRESULT STDMETHODCALLTYPE ScanRequest(BSTR invokeId, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE ValidateAddChild(BSTR childSystemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE ValidateRemoveChild(BSTR childSystemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE OnAddChild(BSTR childSystemTag) override;
    HRESULT STDMETHODCALLTYPE OnRemoveChild(BSTR childSystemTag) override;
    HRESULT STDMETHODCALLTYPE SetChildrenAddresses(BSTR deviceList, BSTR* result) override;

    // IFdtFunctionBlockData
    HRESULT STDMETHODCALLTYPE RequestFunctionBlock(BSTR block, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetFailSafeData(BSTR block, BSTR* result) override;

private:
    // Both texts are kept as given; they are escaped only when the XML is written.
    struct Protocol {
        std::wstring id;
        std::wstring name;
    };

    // The frames of the methods. The DTM stays alive until the work returns, and once it is gone the work is not
    // run. What it throws is logged, and leaves the result false, empty or null.
    template <class Work>
    bool Guarded(const CLocation& location, Work&& work) const noexcept;
    // The work returns a bool, which becomes the VARIANT_BOOL.
    template <class Work>
    HRESULT ReturnFlag(const CLocation& location, VARIANT_BOOL* result, Work&& work) const noexcept;
    template <class Work>
    HRESULT ReturnText(const CLocation& location, BSTR* result, Work&& work) const noexcept;
    // For results where the caller has to tell a failure, which gives null, from a text.
    template <class Work>
    HRESULT ReturnTextOrNull(const CLocation& location, BSTR* result, Work&& work) const noexcept;
    // Defined in ChannelCommunication.cpp, so only that file can use it; a call from elsewhere
    // would not link.
    template <class Request>
    HRESULT Forward(const CLocation& location, DtmCall call, VARIANT_BOOL* result, Request&& request) const noexcept;
    static HRESULT Decline(VARIANT_BOOL* result);

    IUnknown* FindInterface(const IID& id) override;
    // Throws when the state forbids the call or there is no handler, so the reference can be used
    // without a test. Call it only inside Guarded.
    IJobHandlerBase& JobHandler(const CLocation& location, DtmCall call) const;

    bool IsProtocolSupported(const std::wstring& protocolId) const;
    std::wstring WriteSupportedProtocols() const;

    // Asks the DTM's persistence for its store on each call, so it too belongs inside Guarded.
    CChannelProperties Properties() const;
    std::wstring WriteParameters(xml::Document document) const;
    // Returns only when the document has been stored and throws for each refusal.
    // SetChannelParameters calls it with the data set locked.
    void TakeParameters(const CLocation& location, const std::wstring& protocolId, const std::wstring& text);

    bool ServesChild(CDTMProxy& child) const;
    HRESULT NotifyChildChanged(const CLocation& location, DtmCall call, BSTR childSystemTag, ChildChange change);

    ChannelOwner m_dtm; // touch it only inside Guarded
    // The job handler and the callback may be null and are tested before use. The context is
    // handed back to the job handler with each request.
    ChannelData m_data;
    // Empty until SetChannelId sets it, and then fixed.
    std::wstring m_id;
    // In the order in which they were added.
    std::vector<Protocol> m_protocols;
    xml::Document m_parameters; // empty until SetParameterXML replaces the template
};

template <class Work>
bool CChannel::Guarded(const CLocation& location, Work&& work) const noexcept
{
    // The local pointer keeps the DTM alive until this method returns, even if the work makes the
    // frame release its own reference. Without it the references in m_dtm could dangle halfway
    // through.
    const std::shared_ptr<void> alive = m_dtm.lifetime.lock();
    // The status reference is good only while the DTM lives, so a dead one is logged with an empty
    // tag.
    const auto tag = [&] { return alive ? m_dtm.status.GetTag() : std::wstring(); };
    return LogErrors(tag, location, [&] {
        // Thrown inside LogErrors on purpose: a DTM that has gone is then logged and answered with
        // false like any other failure.
        if (!alive)
            throw CBaseException(location, ErrorCode::NotInitialized);
        work();
    });
}

template <class Work>
HRESULT CChannel::ReturnFlag(const CLocation& location, VARIANT_BOOL* result, Work&& work) const noexcept
{
    return com::Return(result, [&] {
        // Set before the work runs: if the work throws, the assignment below never happens and
        // false remains. Guarded's own answer can therefore be ignored.
        bool flag = false;
        Guarded(location, [&] { flag = work(); });
        return com::ToVariantBool(flag);
    });
}

template <class Work>
HRESULT CChannel::ReturnText(const CLocation& location, BSTR* result, Work&& work) const noexcept
{
    return com::Return(result, [&] {
        std::wstring text;
        Guarded(location, [&] { text = work(); });
        // Detach gives up ownership, as a COM caller frees the text it receives.
        return com::Bstr(text).Detach();
    });
}

template <class Work>
HRESULT CChannel::ReturnTextOrNull(const CLocation& location, BSTR* result, Work&& work) const noexcept
{
    return com::Return(result, [&] {
        // Stays without a text when the work throws, so Detach then yields null.
        com::Bstr text;
        Guarded(location, [&] { text = com::Bstr(work()); });
        return text.Detach();
    });
}
