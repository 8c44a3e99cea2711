#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Companion.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/frame/Frame.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace testbench {

using Bytes = std::vector<std::uint8_t>;

// How the frame makes a DTM: on its own, or inside an object of the frame's that offers the DTM's interfaces as its
// own (COM aggregation).
enum class Made { Plain, Aggregated };

std::ostream& operator<<(std::ostream& stream, Made made);

// The DTM's object, or the frame's object around it.
com::Ptr<IUnknown> MakeDtmObject(const std::wstring& progId, Made made);

// One DTM in a frame, driven through COM only.
//
// A method that returns bool gives the DTM's own answer. A failing HRESULT throws, unless the method returns it.
// Destruction closes the DTM from whatever state it is in, with the frame's misbehaviour suspended.
class Dtm {
public:
    Dtm(Frame& frame, const std::wstring& progId, Made made = Made::Plain);
    Dtm(Frame& frame, const wchar_t* progId, Made made = Made::Plain) : Dtm(frame, std::wstring(progId), made) {}
    Dtm(Frame& frame, const com::Ptr<IUnknown>& object);
    ~Dtm();
    Dtm(const Dtm&) = delete;
    Dtm& operator=(const Dtm&) = delete;

    const std::wstring& SystemTag() const { return m_systemTag; }

    // For the calls that have no method here. Throws when the DTM lacks the interface.
    template <typename Interface>
    com::Ptr<Interface> As() const
    {
        return Require<Interface>(m_dtm.Get());
    }

    // Whole stages of its life. Each throws, naming the step, when the DTM refuses one or never completes it.
    void StartNew(UserLevel level = UserLevel::PlanningEngineer);
    void StartFrom(std::span<const std::uint8_t> dataSet, UserLevel level = UserLevel::PlanningEngineer);
    void StopCommunication();
    void Close();

    // The single steps, in order.
    HRESULT InitNewDataSet();
    HRESULT Load(std::span<const std::uint8_t> dataSet);
    bool Environment(); // IDtm2::Environment2 in an FDT 1.2.1 frame
    bool InitNew();     // with the first device type of its information
    bool InitNew(const std::wstring& deviceType);
    bool Config(UserLevel level = UserLevel::PlanningEngineer);
    // An Ethernet device dials its stored address here, so Apply one on loopback first.
    bool SetCommunication(IFdtCommunication* parent = nullptr);
    bool PrepareToReleaseCommunication();
    bool WaitUntilPreparedToReleaseCommunication(Timeout timeout = DefaultTimeout);
    bool ReleaseCommunication();
    bool PrepareToDelete();
    bool PrepareToRelease();
    bool WaitUntilPreparedToRelease(Timeout timeout = DefaultTimeout);
    void Release(); // only drops the frame's references

    Bytes Save(bool clearDirty = true);
    bool IsDirty() const;

    std::wstring Information() const;
    std::wstring Parameters() const;
    bool SetParameters(const std::wstring& document);
    bool SetLanguage(long languageId);
    std::wstring Functions(const std::wstring& operationPhase = L"engineering") const;
    bool InvokeFunction(const std::wstring& invokeId, long functionId);
    std::wstring ViewProgId(long functionId) const;

    // What its user interface would ask and do.
    std::wstring Status() const; // the DTMInfo document
    std::wstring State() const;  // "Configured", "Online" and so on; empty without a device type and once terminated
    std::wstring Item(const std::wstring& name) const;
    bool SetItem(const std::wstring& name, const std::wstring& value);
    // Edits the items and applies them, under the data set's lock.
    bool Apply(const std::vector<std::pair<std::wstring, std::wstring>>& items);

    long ChannelCount() const;
    com::Ptr<IFdtChannel> Channel(const std::wstring& key) const;
    com::Ptr<IFdtChannel> Channel(long indexFromOne) const;
    com::Ptr<IFdtCommunication> Communication(const std::wstring& channelKey) const;
    // Scans through the interface of the frame's FDT version. None when the scan is refused or never answered.
    std::optional<std::wstring> Scan(const std::wstring& channelKey, Timeout timeout = DefaultTimeout);
    // Send only: the invoke id to wait for with Frame::WaitForScan, or none when the scan is refused.
    std::optional<std::wstring> BeginScan(const std::wstring& channelKey);

private:
    com::Ptr<IChannelDictionaryLookup> Channels() const;
    com::Ptr<IFdtChannel> ChannelAt(com::Variant key) const;
    bool BeginRelease();
    bool WaitFor(Call completion, Timeout timeout);

    Frame& m_frame;
    std::wstring m_systemTag;
    com::Ptr<IDtm> m_dtm;
    bool m_terminated = false;
    unsigned m_scanCount = 0;
};

} // namespace testbench
