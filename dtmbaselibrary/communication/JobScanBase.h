#pragma once

#include "dtmbaselibrary/communication/CommonJobBase.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/foundation/FdtEnumerations.h"

struct BusAddressRange {
    std::wstring begin;
    std::wstring end; // may be empty

    bool operator==(const BusAddressRange&) const = default;
};

enum class Cancellable { No, Yes };

// Scans a channel for devices and answers the frame. Whatever DoExecute throws becomes an error message and an empty
// result. A cancelled scan stays silent.
class CJobScanBase : public CCommonJobBase {
public:
    // Reaches only the scan that started last in this process, and only until it has posted its answer.
    static bool CancelScan(const std::wstring& invokeId);

    void Execute() override;
    void Finish() override;
    bool HoldsTheWayToTheBus() const override { return true; }
    void Refuse() override { AnswerFailure(); }

    virtual bool IsCancellable() const { return m_cancellable == Cancellable::Yes; }
    virtual bool IsCancelled() const { return m_cancelled; }

protected:
    CJobScanBase(IJobEnvironment& environment, IDTMNotification& notification)
        : CCommonJobBase(environment), m_notification(notification)
    {}

    // The request may be empty.
    void InitializeBase(const std::wstring& invokeId, const std::wstring& request, Cancellable cancellable);

    AddressScope GetScanMode() const { return m_scanMode; }
    const std::wstring& GetBusCategory() const { return m_busCategory; }
    const std::vector<BusAddressRange>& GetAddressRanges() const { return m_addressRanges; }

    virtual void DoExecute() = 0;
    void PostResponse(std::wstring response);

private:
    void SetCurrentScan();
    void ClearCurrentScan();
    void AnswerFailure();

    IDTMNotification& m_notification;
    Cancellable m_cancellable = Cancellable::No;
    std::atomic<bool> m_cancelled = false;
    AddressScope m_scanMode = AddressScope::None;
    std::wstring m_busCategory;
    std::vector<BusAddressRange> m_addressRanges;
};
