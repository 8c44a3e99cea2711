#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"

#include "dtmbaselibrary/foundation/NamespaceManager.h"
#include "dtmbaselibrary/foundation/XMLDocumentBuilder.h"

std::wstring CreateCommunicationErrorXML(CommunicationError error, const std::wstring& tag,
                                         const std::wstring& errorCode, const std::wstring& descriptor,
                                         const std::wstring& rootNamespace)
{
    CXMLDocumentBuilder builder;
    builder.AddElement(L"FDT", rootNamespace);
    builder.AddElement(L"CommunicationError", FdtNamespace::DataTypes);
    builder.SetAttribute(L"communicationError", CommunicationErrorToString(error));
    builder.SetAttribute(L"tag", tag);
    if (!errorCode.empty())
        builder.SetAttribute(L"errorCode", errorCode);
    if (!descriptor.empty())
        builder.SetAttribute(L"descriptor", descriptor);
    return builder.GetXML();
}
