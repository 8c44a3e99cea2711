#include "dtmbaselibrary/core/FunctionManager.h"

#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/documents/Translator.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

constexpr wchar_t FunctionsTemplate[] =
    L"<FDT xmlns='x-schema:DTMFunctionsSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' "
    L"xmlns:appId='x-schema:FDTApplicationIdSchema.xml' >\t<Functions label='---' fdt:name='' "
    L"help=''>\t</Functions></FDT>";

constexpr wchar_t FunctionCallTemplate[] =
    L"<?xml version='1.0'?>\t\t <FDT xmlns='x-schema:DTMFunctionCallSchema.xml' "
    L"xmlns:func='x-schema:DTMFunctionsSchema.xml' xmlns:appId='x-schema:FDTApplicationIdSchema.xml' "
    L"xmlns:ops='x-schema:FDTOperationPhaseSchema.xml' >\t\t "
    L"<FDTFunctionCall func:functionId='' ops:operationPhase='' />\t\t </FDT>";

std::wstring EntriesQuery(long id)
{
    return L"//*[@functionId='" + CConversions::to_string(id) + L"']";
}

std::wstring ToFlag(Printable printable)
{
    return CConversions::to_string(printable == Printable::Yes);
}

xml::Node CreateApplicationId(const xml::Node& neighbour, ApplicationId id)
{
    return CreateElement(neighbour, L"appId:ApplicationId", FdtNamespace::ApplicationId,
                         {{L"applicationId", ApplicationIdToString(id)}});
}

// Only the attributes that the entry has.
void UpdateEntry(const xml::Node& entry, const IFunction& function, OperationPhase phase)
{
    CXMLUtilities::SetNodeValue(entry, L"Status/@enabled", CConversions::to_string(function.IsEnabled(phase)));
    CXMLUtilities::SetNodeValue(entry, L"Status/@visible", CConversions::to_string(function.IsVisible(phase)));
    CXMLUtilities::SetNodeValue(entry, L"Status/@checked", CConversions::to_string(function.IsChecked(phase)));
    if (const std::optional<std::wstring> label = function.GetLabel())
        CXMLUtilities::SetNodeValue(entry, L"./@label", *label);
    if (const std::optional<std::wstring> name = function.GetName())
        CXMLUtilities::SetNodeValue(entry, L"./@fdt:name", *name);
}

bool IsAvailable(const xml::Node& entry, FunctionUse use)
{
    const auto isSet = [&](const wchar_t* query) {
        return entry && CXMLUtilities::GetNodeValue(entry, query, Presence::Optional) == L"1";
    };
    if (use == FunctionUse::Print)
        return isSet(L"./@printable") || isSet(L"./@printableStandardFunction");
    return isSet(L"./Status/@enabled");
}

std::wstring WriteFunctionCall(long id, OperationPhase phase, ApplicationId applicationId)
{
    const xml::Document document = GetXMLLoader().LoadFromString(FunctionCallTemplate, Validation::Off);
    const xml::Node call = document.Select(L"//FDTFunctionCall");
    SetAttributes(call, {{L"func:functionId", CConversions::to_string(id)},
                         {L"ops:operationPhase", OperationPhaseToString(phase)}});
    call.Append(CreateApplicationId(call, applicationId));
    return document.Xml();
}

} // namespace

void CFunctionManager::Initialize(IDTMStatus& status, IDTMNotification& notification, CUIManager& uiManager,
                                  IDTMBaseCallback& callback)
{
    m_status = &status;
    m_notification = &notification;
    m_uiManager = &uiManager;
    m_callback = &callback;
    m_document = {};
}

void CFunctionManager::Clear()
{
    m_functions.clear();
    m_document = {};
}

CFunctionBase& CFunctionManager::AddStandardFunction(long id, ApplicationId applicationId, const std::wstring& progId,
                                                     Availability availability, Printable printable)
{
    const xml::Node entry = AppendEntry(L"StandardFunction", id, {{L"printableStandardFunction", ToFlag(printable)}});
    entry.Append(CreateApplicationId(entry, applicationId));
    return Adopt(std::make_unique<CFunctionActiveX>(id, progId, *m_uiManager), availability);
}

CFunctionBase& CFunctionManager::AddActiveXFunction(long id, const std::wstring& label, const std::wstring& progId,
                                                    Availability availability, Printable printable)
{
    AppendEntry(L"Function", id,
                {{L"printable", ToFlag(printable)}, {L"label", L""}, {L"hasGUI", L"1"}, {L"resizable", L"1"}});
    CFunctionBase& function = Adopt(std::make_unique<CFunctionActiveX>(id, progId, *m_uiManager), availability);
    function.SetLabel(label);
    return function;
}

CFunctionBase& CFunctionManager::AddFunction(long id, const std::wstring& label, Availability availability,
                                             Printable printable)
{
    AppendEntry(L"Function", id, {{L"printable", ToFlag(printable)}, {L"label", L""}, {L"hasGUI", L"0"}});
    CFunctionBase& function = Adopt(std::make_unique<CFunctionBase>(id), availability);
    function.SetLabel(label);
    return function;
}

void CFunctionManager::LoadTemplate(const std::wstring& text)
{
    RethrowErrors("CFunctionManagerImpl::LoadTemplate", [&] {
        m_document = GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
        Translate();
    });
}

void CFunctionManager::LoadTemplateFromFile(const std::wstring& path)
{
    RethrowErrors("CFunctionManagerImpl::LoadTemplateFromFile", [&] {
        m_document = GetXMLLoader().LoadFromFile(path, Validation::Off, GetFdtCommonNamespaceManager());
        Translate();
    });
}

void CFunctionManager::RegisterFunction(std::unique_ptr<IFunction> function)
{
    const long id = function->GetId();
    if (m_functions.contains(id))
        throw CBaseException("CFunctionManagerImpl::RegisterFunction", ErrorCode::InvalidKey);
    if (auto* base = dynamic_cast<CFunctionBase*>(function.get()); base && m_status)
        base->SetDTMStatus(*m_status);
    m_functions.emplace(id, std::move(function));
}

xml::Document CFunctionManager::GetDOMDocument() const
{
    if (!m_document && IsInitialized())
        m_document = GetXMLLoader().LoadFromString(FunctionsTemplate, Validation::Off);
    return m_document;
}

std::wstring CFunctionManager::GetXML(const std::wstring& operationState)
{
    const CLocation location = "CFunctionManagerImpl::GetXML";
    return RethrowErrors(location, [&] {
        if (!IsInitialized())
            throw CBaseException(location, ErrorCode::NotInitialized);
        const OperationPhase phase = GetOperationPhase(operationState);
        UpdateStatus(phase);
        const xml::Document document = GetDOMDocument();
        m_callback->Callback_GetFunctions(document, phase);
        return document.Xml();
    });
}

OperationPhase CFunctionManager::GetOperationPhase(const std::wstring& operationState)
{
    return RethrowErrors("CFunctionManagerImpl::GetOperationPhase", [&] {
        const xml::Document document =
            GetXMLLoader().LoadFromString(operationState, Validation::Off, GetFdtCommonNamespaceManager());
        CXMLLoader::CheckNamespace(document, FdtNamespace::OperationPhase);
        return StringToOperationPhase(CXMLUtilities::GetNodeValue(document, L"//@operationPhase", Presence::Optional));
    });
}

void CFunctionManager::UpdateStatus(OperationPhase phase)
{
    for (const auto& [id, function] : m_functions) {
        for (const xml::Node& entry : GetDOMDocument().SelectAll(EntriesQuery(id)))
            UpdateEntry(entry, *function, phase);
    }
}

void CFunctionManager::CheckFunctionAvailable(long id, FunctionUse use) const
{
    bool available = false;
    LogErrors(L"", "", [&] { available = IsAvailable(GetDOMDocument().Select(EntriesQuery(id)), use); });
    if (!available) {
        throw CBaseException("CFunctionManagerImpl::CheckFunctionAvailable", ErrorCode::FunctionNotFound,
                             CConversions::to_string(id));
    }
}

void CFunctionManager::ExecuteFunction(const std::wstring& invokeId, const std::wstring& functionCall)
{
    const long id = GetFunctionId(functionCall);
    CheckFunctionAvailable(id, FunctionUse::Invoke);
    IFunction* function = FindFunction(id);
    if (dynamic_cast<IFunctionActiveXInfo*>(function)) {
        throw CBaseException("CFunctionManagerImpl::ExecuteFunction", ErrorCode::FunctionNotFound,
                             CConversions::to_string(id) + L" (is user interface!)");
    }
    if (auto* command = dynamic_cast<IFunctionCommand*>(function))
        command->Execute(invokeId, m_notification);
    else
        InvokeInDevice(id, invokeId);
}

std::wstring CFunctionManager::FindActiveXProgId(const std::wstring& functionCall) const
{
    const auto* function = dynamic_cast<IFunctionActiveXInfo*>(FindFunction(GetFunctionId(functionCall)));
    if (!function)
        throw CBaseException("CFunctionManagerImpl::FindActiveXProgId", ErrorCode::FunctionNotFound, functionCall);
    return function->GetProgId();
}

std::wstring CFunctionManager::FindActiveXClassId(const std::wstring& functionCall) const
{
    const std::wstring progId = FindActiveXProgId(functionCall);
    CLSID classId{};
    if (FAILED(CLSIDFromProgID(progId.c_str(), &classId)))
        throw CBaseException("CFunctionManagerImpl::FindActiveXClassId", ErrorCode::InvalidActiveXProgId, progId);
    const std::wstring inBraces = com::ToString(classId);
    return inBraces.substr(1, inBraces.size() - 2);
}

std::wstring CFunctionManager::GetFunctionCall(long id, AvailabilityCheck check, OperationPhase phase,
                                               ApplicationId applicationId) const
{
    if (check == AvailabilityCheck::On)
        CheckFunctionAvailable(id, FunctionUse::Invoke);
    return WriteFunctionCall(id, phase, applicationId);
}

std::wstring CFunctionManager::GetPrintFunctionCall(long id, AvailabilityCheck check, OperationPhase phase,
                                                    ApplicationId applicationId) const
{
    if (check == AvailabilityCheck::On)
        CheckFunctionAvailable(id, FunctionUse::Print);
    return WriteFunctionCall(id, phase, applicationId);
}

long CFunctionManager::GetFunctionId(const std::wstring& functionCall)
{
    return RethrowErrors("CFunctionManagerImpl::GetFunctionId", [&] {
        const xml::Document document =
            GetXMLLoader().LoadFromString(functionCall, Validation::On, GetFdtCommonNamespaceManager());
        CXMLLoader::CheckNamespace(document, L"x-schema:DTMFunctionCallSchema.xml");
        const xml::Node id = document.Select(L"//@func:functionId");
        return id ? static_cast<long>(id.VariantValue()) : 0;
    });
}

IFunction* CFunctionManager::FindFunction(long id) const
{
    const auto found = m_functions.find(id);
    return found == m_functions.end() ? nullptr : found->second.get();
}

xml::Node CFunctionManager::AppendEntry(const std::wstring& element, long id, const Attributes& particulars)
{
    if (!IsInitialized())
        com::Throw(E_POINTER);
    const xml::Node list = GetDOMDocument().Select(L"//Functions");
    const std::wstring idText = CConversions::to_string(id);
    xml::Node entry = list.Append(CreateElement(list, element, FdtNamespace::Functions));
    SetAttributes(entry, {{L"fdt:name", idText}, {L"help", L""}});
    SetAttributes(entry, particulars);
    entry.SetAttribute(L"functionId", idText);

    const xml::Node status = entry.Append(CreateElement(entry, L"Status", FdtNamespace::Functions));
    for (const wchar_t* flag : {L"toggle", L"checked", L"hidden", L"enabled", L"separator"})
        status.SetAttribute(flag, L"0");
    return entry;
}

CFunctionBase& CFunctionManager::Adopt(std::unique_ptr<CFunctionBase> function, Availability availability)
{
    CFunctionBase& adopted = *function;
    adopted.SetAvailability(availability);
    RegisterFunction(std::move(function));
    return adopted;
}

// The frame learns that the function has ended also when the device throws.
void CFunctionManager::InvokeInDevice(long id, const std::wstring& invokeId)
{
    const CLocation location = "CFunctionManagerImpl::ExecuteFunction";
    if (!IsInitialized())
        throw CBaseException(location, ErrorCode::NotInitialized);
    FunctionAnswer answer;
    CBaseException error = CollectErrors(location, [&] { answer = m_callback->Callback_InvokeFunction(id, invokeId); });
    if (!answer.finishesLater)
        m_notification->SignalFunctionFinished(invokeId, answer.success);
    if (error.IsSet())
        error.Rethrow(location);
}

void CFunctionManager::Translate()
{
    RethrowErrors("CFunctionManagerImpl::Translate", [&] { CTranslator::TranslateAttributeValues(m_document); });
}
