/*
 * Keeps a copy of a child DTM's tag, name and bus information, and refreshes it by asking the
 * child through a CDTMProxy made for each call. Reading fills the copy from the child's parameter
 * document. Writing sends new bus information to the child first and then reads it back.
 */
#include "dtmbaselibrary/communication/LinkedDTM.h"

#include "dtmbaselibrary/communication/DTMProxy.h"
#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

CLinkedDTM::CLinkedDTM(std::wstring systemTag, std::unique_ptr<CBusInformation> busInformation,
                       IContainerServices& container)
    : m_container(container), m_systemTag(std::move(systemTag)), m_busInformation(std::move(busInformation))
{}

bool CLinkedDTM::ReadFromDTM()
{
    // An exception ends the lambda and is logged here, which lets CLinkedDTMList::Refresh skip
    // this child and go on with the next.
    return LogErrors(L"", "", [this] {
        CDTMProxy child(m_container, m_systemTag);
        CDTMParameterDocument parameters;
        child.GetBusInformation(parameters);

        const xml::Document document = parameters.GetDOMDocument();
        m_tag = CXMLUtilities::GetNodeValue(document, L"//DtmDevice/@fdt:tag", Presence::Optional);
        m_name = CXMLUtilities::GetNodeValue(document, L"//fdt:DtmDeviceType/fdt:VersionInformation/@name",
                                             Presence::Optional);
        parameters.FillDocument(*m_busInformation);
    });
}

std::wstring CLinkedDTM::GetBusInformation() const
{
    return m_busInformation->Write();
}

void CLinkedDTM::SetBusInformation(const std::wstring& text)
{
    // Parsing into a clone leaves m_busInformation untouched when the text is rejected.
    const std::unique_ptr<CBusInformation> wanted = m_busInformation->Clone();
    wanted->Parse(text);
    // A text without our form's element parses as empty, and would wipe the child's address.
    if (!wanted->HasAddress())
        throw CBaseException("CLinkedDTMImpl::SetBusInformation", ErrorCode::InvalidXmlFormat, text);

    CDTMProxy child(m_container, m_systemTag);
    child.SetBusInformation(*wanted);
    // The copy is taken from the child and not from the text, so it shows what the child really
    // stored.
    ReadFromDTM();
}
