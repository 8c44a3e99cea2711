/*
 * Borrows a child DTM from the container by its system tag and exchanges parameter documents with
 * it. Each parameter call goes through Parameters, which loads the child if needed, so callers
 * need not call LoadDTM first. After ReleaseDTM the next call borrows it again. SetBusInformation
 * reads the document, changes it, writes it and reads it back to see what the child really stored.
 */
#include "dtmbaselibrary/communication/DTMProxy.h"

#include "dtmbaselibrary/documents/BusInformation.h"
#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"

namespace {

constexpr wchar_t ParameterPath[] = L"FDT";

} // namespace

CDTMProxy::~CDTMProxy()
{
    // Errors are logged here, since an exception that left the destructor would end the program.
    LogErrors(L"", "", [this] { ReleaseDTM(); });
}

com::Ptr<IDtm> CDTMProxy::LoadDTM()
{
    if (!m_dtm)
        m_dtm = m_container.GetDTMForSystemTag(m_systemTag);
    if (!m_dtm)
        throw CBaseException("CDTMProxy::LoadDTM", ErrorCode::DtmNotInTopology);
    return m_dtm;
}

void CDTMProxy::ReleaseDTM()
{
    // m_dtm is cleared first, so a second call, such as the destructor's, releases nothing even if
    // this release throws. The local pointer holds the child until the container's call is over.
    if (const com::Ptr<IDtm> loaded = std::exchange(m_dtm, nullptr))
        m_container.ReleaseDTMForSystemTag(m_systemTag);
}

com::Ptr<IDtmParameter> CDTMProxy::Parameters(const CLocation& location)
{
    com::Ptr<IDtmParameter> parameters;
    const HRESULT result = LoadDTM()->QueryInterface(IID_PPV_ARGS(parameters.GetAddressOf()));
    // A missing interface is let through to get the more telling InterfaceNotSupported below;
    // other failures are thrown as they are.
    if (result != E_NOINTERFACE)
        com::Check(result);
    if (!parameters)
        throw CBaseException(location, ErrorCode::InterfaceNotSupported, L"IDtmParameter");
    return parameters;
}

void CDTMProxy::GetBusInformation(CDTMParameterDocument& document)
{
    // A call that fails leaves the text empty, which the document refuses.
    com::Bstr text;
    Parameters("CDTMProxy::GetBusInformation")->GetParameters(com::Bstr(ParameterPath), text.Put());
    document.LoadFromXML(com::ToString(text));
}

void CDTMProxy::SetParameterDocument(const CDTMParameterDocument& document)
{
    const CLocation location = "CDTMProxy::SetParameterDocument";
    VARIANT_BOOL accepted = VARIANT_FALSE;
    const HRESULT result =
        Parameters(location)->SetParameters(com::Bstr(ParameterPath), com::Bstr(document.GetXML()), &accepted);
    // A child can refuse by a failed call or by a successful one that leaves accepted false, and
    // both count as refusal.
    if (FAILED(result) || !com::IsVariantTrue(accepted))
        throw CBaseException(location, ErrorCode::ParametersNotAccepted);
}

void CDTMProxy::SetBusInformation(const CBusInformation& information)
{
    const CLocation location = "CDTMProxy::SetBusInformation";
    RethrowErrors(location, [&] {
        CDTMParameterDocument document;
        // Starts from the child's current document, so that its other parameters are sent back
        // along with the new bus information.
        GetBusInformation(document);
        document.FillBusInformation(information);
        SetParameterDocument(document);

        GetBusInformation(document);
        // The clone gives a second object of the same kind to hold what the child reports, and the
        // comparison with the original then shows a value that it changed or dropped despite
        // accepting the document.
        const std::unique_ptr<CBusInformation> stored = information.Clone();
        document.FillDocument(*stored);
        if (!stored->IsEqual(information))
            throw CBaseException(location, ErrorCode::ParametersNotAccepted);
    });
}
