#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/documents/BusInformation.h"

// What a child DTM said about itself when it was last read.
class CLinkedDTM {
public:
    CLinkedDTM(std::wstring systemTag, std::unique_ptr<CBusInformation> busInformation, IContainerServices& container);

    // A failure is logged and gives false.
    bool ReadFromDTM();

    const std::wstring& GetTag() const { return m_tag; }
    const std::wstring& GetName() const { return m_name; }
    std::wstring GetBusInformation() const;
    // Writes it into the child, then reads the child again.
    void SetBusInformation(const std::wstring& text);

private:
    IContainerServices& m_container;
    std::wstring m_systemTag;
    std::unique_ptr<CBusInformation> m_busInformation;
    std::wstring m_tag;
    std::wstring m_name;
};
