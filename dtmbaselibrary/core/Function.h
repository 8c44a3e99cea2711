#pragma once

#include "dtmbaselibrary/foundation/FdtEnumerations.h"

#include <optional>

class CUIManager;
class IDTMNotification;
class IDTMStatus;

// The object behind one entry of the functions document.
class IFunction {
public:
    virtual ~IFunction() = default;

    virtual long GetId() const = 0;
    virtual bool IsEnabled(OperationPhase phase) const = 0;
    virtual bool IsVisible(OperationPhase phase) const = 0;
    virtual bool IsChecked(OperationPhase phase) const = 0;
    // Without a value, the document keeps what it says.
    virtual std::optional<std::wstring> GetLabel() const = 0;
    virtual std::optional<std::wstring> GetName() const = 0;
};

// A function that is a user interface. The frame opens it and can't invoke it.
class IFunctionActiveXInfo {
public:
    virtual ~IFunctionActiveXInfo() = default;

    virtual std::wstring GetProgId() const = 0;
};

// A function that runs without the device's callback and reports its own completion.
class IFunctionCommand {
public:
    virtual ~IFunctionCommand() = default;

    virtual void Execute(const std::wstring& invokeId, IDTMNotification* notification) = 0;
};

enum class Availability { WhileCommunicating = 0, WhileNotCommunicating = 1, Always = 2 };

// A function that is offered in every operation phase and enabled by the DTM's state.
class CFunctionBase : public IFunction {
public:
    explicit CFunctionBase(long id) : m_id(id) {}

    // The function manager calls this when it takes the function over.
    void SetDTMStatus(IDTMStatus& status) { m_status = &status; }
    void SetAvailability(Availability availability) { m_availability = availability; }
    // A text, or the key of one.
    void SetLabel(const std::wstring& label) { m_label = label; }

    long GetId() const override { return m_id; }
    bool IsEnabled(OperationPhase phase) const override;
    bool IsVisible(OperationPhase) const override { return true; }
    bool IsChecked(OperationPhase) const override { return false; }
    std::optional<std::wstring> GetLabel() const override;
    std::optional<std::wstring> GetName() const override { return std::nullopt; }

private:
    long m_id;
    IDTMStatus* m_status = nullptr;
    Availability m_availability = Availability::Always;
    std::optional<std::wstring> m_label;
};

// A function whose user interface is an ActiveX control. It is disabled while that is open.
class CFunctionActiveX : public CFunctionBase, public IFunctionActiveXInfo, public IFunctionCommand {
public:
    CFunctionActiveX(long id, std::wstring progId, CUIManager& uiManager);

    bool IsEnabled(OperationPhase phase) const override;
    std::wstring GetProgId() const override { return m_progId; }
    // Asks the frame to open the control.
    void Execute(const std::wstring& invokeId, IDTMNotification* notification) override;

private:
    std::wstring m_progId;
    CUIManager& m_uiManager;
};
