/*
 * Keeps the channel and the parameter document of a child, and turns its options into what COM
 * callers are told.
 */
#include "testbench/child/ChildObject.h"

#include "platform/com/Automation.h"
#include "testbench/child/ChildDocuments.h"

namespace testbench {

ChildObject::ChildObject(const ChildOptions& options) : m_options(options), m_parameters(ParameterDocument(options)) {}

HRESULT ChildObject::SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        // Null is accepted as well and lets go of the channel, which is how ReleaseCommunication
        // works.
        m_channel = communication;
        return VARIANT_TRUE;
    });
}

HRESULT ChildObject::ReleaseCommunication(VARIANT_BOOL* result)
{
    return SetCommunication(nullptr, result);
}

HRESULT ChildObject::GetParameters(BSTR, BSTR* result)
{
    return com::Return(result, [&] { return com::Bstr(m_parameters).Detach(); });
}

HRESULT ChildObject::SetParameters(BSTR, BSTR document, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        // AcceptedButIgnored reports success but leaves the old document in place; Refused leaves
        // it too and reports false.
        if (m_options.parameterWrites == ParameterWrites::Stored)
            m_parameters = com::ToString(document);
        return com::ToVariantBool(m_options.parameterWrites != ParameterWrites::Refused);
    });
}

IUnknown* ChildObject::FindInterface(const IID& id)
{
    // Hides the parameter interface when the options don't offer it.
    return id == __uuidof(IDtmParameter) && !m_options.offersParameters ? nullptr : ComObject::FindInterface(id);
}

} // namespace testbench
