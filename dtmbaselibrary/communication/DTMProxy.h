#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/foundation/Location.h"

class CBusInformation;
class CDTMParameterDocument;

// A handle on one child DTM for the length of one operation. It borrows the child from the frame when that is first
// needed, and gives it back at its end.
class CDTMProxy {
public:
    CDTMProxy(IContainerServices& container, std::wstring systemTag)
        : m_container(container), m_systemTag(std::move(systemTag))
    {}
    CDTMProxy(const CDTMProxy&) = delete;
    CDTMProxy& operator=(const CDTMProxy&) = delete;
    ~CDTMProxy();

    com::Ptr<IDtm> LoadDTM();
    void ReleaseDTM();

    // Loads the child's whole parameter document, not only its bus information.
    void GetBusInformation(CDTMParameterDocument& document);
    void SetParameterDocument(const CDTMParameterDocument& document);
    // Throws ParametersNotAccepted unless the child reports the same addresses afterwards.
    void SetBusInformation(const CBusInformation& information);

private:
    com::Ptr<IDtmParameter> Parameters(const CLocation& location);

    IContainerServices& m_container;
    std::wstring m_systemTag;
    com::Ptr<IDtm> m_dtm;
};
