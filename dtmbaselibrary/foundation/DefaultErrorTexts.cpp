/*
 * Copies a constant table of error codes and English texts into a map and hands out one shared,
 * read-only instance of it. The constructor feeds the rows through AddText, and GetText looks
 * codes up in the resulting map. GetDefaultErrorTexts creates the shared instance on its first
 * call and returns it as const, so AddText, which isn't const, can't be called through it. That
 * lets several threads read it without a lock. A separately made CDefaultErrorTexts starts with
 * the same texts and can be extended on its own.
 */
#include "dtmbaselibrary/foundation/DefaultErrorTexts.h"

namespace {

// One row of the table. The text is a bare pointer to a literal, which lives as long as the
// program, so the table can be constexpr and own nothing.
struct BuiltInText {
    ErrorCode code;
    const wchar_t* text;
};

// The order of the rows carries no meaning, since they end up in a map sorted by code. Keep one
// row for each code: with two, the later text would win. A code without a row is allowed and gets
// the placeholder from GetText.
constexpr BuiltInText BuiltInTexts[] = {
    {ErrorCode::NotSpecified, L"Not specified"},
    {ErrorCode::InvalidIndex, L"Invalid index"},
    {ErrorCode::InvalidConversion, L"Invalid conversion"},
    {ErrorCode::OutOfMemory, L"Out of memory"},
    {ErrorCode::UnknownError, L"Unknown error"},
    {ErrorCode::InternalError, L"Internal implementation error"},
    {ErrorCode::InvalidStateTransition, L"Invalid state transition"},
    {ErrorCode::MissingResource, L"Missing Resource"},
    {ErrorCode::LanguageNotSupported, L"Language is not supported"},
    {ErrorCode::MissingRegistryEntry, L"Missing Registry Entry"},
    {ErrorCode::StreamError, L"Stream error"},
    {ErrorCode::InvalidKey, L"Invalid Key"},
    {ErrorCode::ItemNotFound, L"Item was not found in the collection"},
    {ErrorCode::RejectedByStateMachine, L"Operation rejected by the state machine"},
    {ErrorCode::InvalidXmlFormat, L"Invalid XML format"},
    {ErrorCode::SchemaPathNotAvailable, L"FDT schema path is not available"},
    {ErrorCode::NotInitialized, L"Class is not initialized"},
    {ErrorCode::DataSetLocked, L"DataSet is locked"},
    {ErrorCode::FunctionNotFound, L"Function not found"},
    {ErrorCode::NotSupported, L"Not supported"},
    {ErrorCode::FunctionHasNoActiveX, L"Function does not support an ActiveX control"},
    {ErrorCode::FunctionHasNoDocumentation, L"Function does not support documentation"},
    {ErrorCode::ComObjectCreationFailed, L"Failed to create a COM object"},
    {ErrorCode::InvalidActiveXProgId, L"The ActiveX ProgId is not valid"},
    {ErrorCode::NoProtocols, L"No protocols available"},
    {ErrorCode::OpenViews, L"DTM has open view(s)"},
    {ErrorCode::Busy, L"DTM is busy"},
    {ErrorCode::DtmNotInTopology, L"DTM is not found in the topology"},
    {ErrorCode::InterfaceNotSupported, L"Requested interface is not supported"},
    {ErrorCode::ParametersNotAccepted, L"The parameter document was not accepted"},
    {ErrorCode::InvalidCommunicationPointer, L"Invalid Communication Pointer"},
    {ErrorCode::CannotCreateObject, L"Cannot create object"},
    {ErrorCode::ThreadCreationFailed, L"Failed to create thread"},
    {ErrorCode::MissingAttribute, L"Missing attribute in XML"},
    {ErrorCode::InvalidCommunicationReference, L"Invalid communication reference"},
    {ErrorCode::InvokeIdModified, L"InvokeId was modified"},
    {ErrorCode::GitRegistrationFailed, L"Interface cannot be registered to the global interface table"},
    {ErrorCode::ComException, L"Catched COM wrapper exception"},
    {ErrorCode::StandardException, L"Catched standard C++ exception"},
    {ErrorCode::InvalidArgument, L"Invalid function argument"},
    {ErrorCode::ElementNotFound, L"Expected XML element not found"},
    {ErrorCode::TypeMismatch, L"Type mismatch"},
    {ErrorCode::UnknownType, L"Unknown type"},
    {ErrorCode::InvalidCommunicationData, L"Invalid communication data"},
    {ErrorCode::InformationNotAvailable, L"Requested information is not available"},
    {ErrorCode::ProtocolNotSupported, L"Protocol is not supported"},
    {ErrorCode::InvalidXPath, L"Invalid XPath"},
    {ErrorCode::InvalidTagCharacter, L"Tag contains an invalid character"},
    {ErrorCode::UnknownParameter, L"Unknown Parameter"},
    {ErrorCode::CannotLockDataSet, L"DataSet cannot be locked"},
    {ErrorCode::CannotUnlockDataSet, L"DataSet cannot be unlocked"},
    {ErrorCode::FdtCommunicationError, L"FDT communication error"},
    {ErrorCode::Dpv1Error, L"DPV1 error code"},
    {ErrorCode::Timeout, L"Timeout"},
    {ErrorCode::ConnectionAborted, L"Connection aborted"},
    {ErrorCode::RequestDenied, L"Request denied"},
    {ErrorCode::NoResponse, L"No response available"},
    {ErrorCode::ChannelParametersNotAccepted, L"Channel parameters not accepted"},
    {ErrorCode::NoJobForRequest, L"No job found for request"},
    {ErrorCode::UnsupportedFdtVersion, L"Unsupported FDT version"},
    {ErrorCode::MissingFile, L"Missing File"},
    {ErrorCode::SchemaVersionError, L"Schema version error"},
    {ErrorCode::ProtocolSchemaNotFound, L"Protocol specific schema not found"},
    {ErrorCode::DeviceTypeNotSupported, L"Device type not supported"},
    {ErrorCode::ChannelScanFailed, L"Channel scan operation failed"},
    {ErrorCode::ChannelProtected, L"Channel is protected and cannot be modified"},
    {ErrorCode::NoConnection, L"No connection is established"},
    {ErrorCode::UnexpectedResponse, L"Unexpected response received"},
    {ErrorCode::InsufficientMarshaling, L"Insufficient COM marshaling"},
    {ErrorCode::UnexpectedFileContent, L"The file content is unexpected"},
    {ErrorCode::ChannelNotFound, L"The requested channel object was not found"},
    {ErrorCode::FrameCallFailed, L"Call to Frame Application returned an error or was not accepted"},
    {ErrorCode::UnknownExportedVariable, L"Unknown exported variable detected in parameters document"},
    {ErrorCode::PermissionDenied, L"Permission not granted due to user level"},
};

} // namespace

CDefaultErrorTexts::CDefaultErrorTexts()
{
    // Each literal becomes a std::wstring here, which the map then owns.
    for (const BuiltInText& entry : BuiltInTexts)
        AddText(entry.code, entry.text);
}

void CDefaultErrorTexts::AddText(ErrorCode code, const std::wstring& text)
{
    // The index operator adds a new code or replaces the text of a known one; insert or emplace
    // would keep the old text instead.
    m_texts[code] = text;
}

// An unknown code is no error: the result is then the placeholder _not_found_. The text is
// returned as a copy, so a later AddText can't change what the caller holds.
std::wstring CDefaultErrorTexts::GetText(ErrorCode code) const
{
    // The index operator won't do here: it isn't available on a const map, and it would add an
    // empty text for an unknown code.
    const auto found = m_texts.find(code);
    return found == m_texts.end() ? L"_not_found_" : found->second;
}

const CDefaultErrorTexts& GetDefaultErrorTexts()
{
    // A local static is built once, even when several threads arrive here first at the same time.
    // It is also ready for other static objects that ask for a text while they are being
    // constructed.
    static const CDefaultErrorTexts texts;
    return texts;
}
