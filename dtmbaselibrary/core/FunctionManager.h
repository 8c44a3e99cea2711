#pragma once

#include "dtmbaselibrary/core/Function.h"
#include "dtmbaselibrary/documents/Elements.h"

#include <map>
#include <memory>

class IDTMBaseCallback;

enum class Printable { No, Yes };
enum class FunctionUse { Invoke, Print };
enum class AvailabilityCheck { Off, On };

// The functions that a DTM offers to the frame, and their document. It belongs to the frame's thread.
class CFunctionManager {
public:
    // All four outlive the manager.
    void Initialize(IDTMStatus& status, IDTMNotification& notification, CUIManager& uiManager,
                    IDTMBaseCallback& callback);
    // Back to no functions and an empty document.
    void Clear();

    // Each writes an entry into the document and registers its function.
    CFunctionBase& AddStandardFunction(long id, ApplicationId applicationId, const std::wstring& progId,
                                       Availability availability, Printable printable);
    CFunctionBase& AddActiveXFunction(long id, const std::wstring& label, const std::wstring& progId,
                                      Availability availability, Printable printable);
    CFunctionBase& AddFunction(long id, const std::wstring& label, Availability availability, Printable printable);

    // For a device that brings its own document and the functions behind its entries.
    void LoadTemplate(const std::wstring& text);
    void LoadTemplateFromFile(const std::wstring& path);
    // Throws InvalidKey when the id is taken.
    void RegisterFunction(std::unique_ptr<IFunction> function);
    xml::Document GetDOMDocument() const;

    // The answer to IDtm::GetFunctions.
    std::wstring GetXML(const std::wstring& operationState);
    static OperationPhase GetOperationPhase(const std::wstring& operationState);
    void UpdateStatus(OperationPhase phase);

    // Goes by the document as the frame last saw it. Throws FunctionNotFound.
    void CheckFunctionAvailable(long id, FunctionUse use) const;
    void ExecuteFunction(const std::wstring& invokeId, const std::wstring& functionCall);
    std::wstring FindActiveXProgId(const std::wstring& functionCall) const;
    // Without braces.
    std::wstring FindActiveXClassId(const std::wstring& functionCall) const;

    std::wstring GetFunctionCall(long id, AvailabilityCheck check, OperationPhase phase,
                                 ApplicationId applicationId) const;
    std::wstring GetPrintFunctionCall(long id, AvailabilityCheck check, OperationPhase phase,
                                      ApplicationId applicationId) const;

private:
    bool IsInitialized() const { return m_status != nullptr; }
    static long GetFunctionId(const std::wstring& functionCall);
    IFunction* FindFunction(long id) const;
    xml::Node AppendEntry(const std::wstring& element, long id, const Attributes& particulars);
    CFunctionBase& Adopt(std::unique_ptr<CFunctionBase> function, Availability availability);
    void InvokeInDevice(long id, const std::wstring& invokeId);
    void Translate();

    IDTMStatus* m_status = nullptr;
    IDTMNotification* m_notification = nullptr;
    CUIManager* m_uiManager = nullptr;
    IDTMBaseCallback* m_callback = nullptr;
    std::map<long, std::unique_ptr<IFunction>> m_functions;
    mutable xml::Document m_document; // read it through GetDOMDocument, which parses the template on first use
};
