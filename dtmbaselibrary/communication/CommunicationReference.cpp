/*
 * Looks for the communication reference anywhere in the document, first as a plain attribute and
 * then with the fftypes prefix, which counts when the first is missing or empty.
 */
#include "dtmbaselibrary/communication/CommunicationReference.h"

#include "dtmbaselibrary/foundation/XMLUtilities.h"

std::wstring ExtractCommunicationReference(const xml::Node& document)
{
    std::wstring reference = CXMLUtilities::GetNodeValue(document, L"//@communicationReference", Presence::Optional);
    if (reference.empty())
        reference = CXMLUtilities::GetNodeValue(document, L"//@fftypes:communicationReference", Presence::Optional);
    return reference;
}
