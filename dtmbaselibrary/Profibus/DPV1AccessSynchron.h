#pragma once

#include "dtmbaselibrary/Profibus/DPV1XMLBuilder.h"
#include "dtmbaselibrary/Profibus/DPV1XMLExtractor.h"
#include "dtmbaselibrary/communication/CommunicationProvider.h"

// The DPV1 services of the parent DTM as calls that block until the parent answers, aborts or the provider terminates.
// Every failure is a CBaseException. One thread at a time may use it.
class CDPV1AccessSynchron {
public:
    explicit CDPV1AccessSynchron(CCommunicationProvider& provider) : m_provider(provider) {}

    bool IsConnected() const { return m_provider.IsOnline(); }
    void Connect(DPV1Station station, const std::wstring& systemTag = {}, const SchemaVersion& highestVersion = {});
    void Disconnect();

    // Hexadecimal text, as the parent gave it.
    std::wstring Read(DPV1Record record);
    void Write(DPV1Record record, ByteSpan data);

    // Throws for an answer that reports a communication error or a DPV1 error.
    static CDPV1XMLExtractor ValidateResponseXML(const std::wstring& response);

private:
    static SchemaVersion GetSchemaVersion();
    CDPV1XMLExtractor Transact(const CLocation& location, const std::wstring& request);
    CDPV1XMLExtractor Await(const CLocation& location, const std::function<void(const std::wstring& invokeId)>& send);

    CCommunicationProvider& m_provider;
    CDPV1XMLBuilder m_builder;
    DPV1Station m_station;
};
