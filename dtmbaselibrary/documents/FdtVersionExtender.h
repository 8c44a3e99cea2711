#pragma once

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/documents/XMLTagFilter.h"

// What differs between an FDT 1.2 frame and an FDT 1.2.1 frame. An extender never changes, so any thread may use it.
class CFdtVersionExtenderBase {
public:
    virtual ~CFdtVersionExtenderBase() = default;

    virtual FdtVersion GetFdtVersion() const = 0;
    virtual const CXMLTagFilterBase& GetTagFilter() const = 0;
    // In the DTM's current state.
    virtual bool IsFrameCallAllowed(FrameCall call) const = 0;

    static std::wstring GetConditionName(FrameCall call);
};

class CFdtVersionExtender_1_2 : public CFdtVersionExtenderBase {
public:
    explicit CFdtVersionExtender_1_2(IDTMStatus& status) : m_filter(status) {}

    FdtVersion GetFdtVersion() const override { return FdtVersion::Fdt12; }
    const CXMLTagFilterBase& GetTagFilter() const override { return m_filter; }
    bool IsFrameCallAllowed(FrameCall) const override { return true; }

private:
    CXMLTagFilter_1_2 m_filter;
};

class CFdtVersionExtender_1_2_1 : public CFdtVersionExtenderBase {
public:
    explicit CFdtVersionExtender_1_2_1(IDTMStatus& status) : m_status(status) {}

    FdtVersion GetFdtVersion() const override { return FdtVersion::Fdt121; }
    const CXMLTagFilterBase& GetTagFilter() const override { return m_filter; }
    bool IsFrameCallAllowed(FrameCall call) const override;

private:
    IDTMStatus& m_status;
    CXMLTagFilter_1_2_1 m_filter;
};
