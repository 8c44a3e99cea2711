#include "dtmbaselibrary/documents/UserInfo.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

void CUserInfo::LoadFromXML(const std::wstring& text)
{
    m_level = RethrowErrors("CUserInfo::LoadFromXML", [&] {
        const xml::Document document =
            GetXMLLoader().LoadFromString(text, Validation::On, GetFdtCommonNamespaceManager());
        CXMLLoader::CheckNamespace(document, L"x-schema:FDTUserInformationSchema.xml");
        return StringToUserLevel(CXMLUtilities::GetNodeValue(document, L"//@userLevel", Presence::Optional));
    });
}
