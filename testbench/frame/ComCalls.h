#pragma once

#include "platform/com/Automation.h"
#include "platform/com/Ptr.h"

#include <source_location>
#include <string>

// COM calls in one line. A failure becomes a std::runtime_error that says where, which any test or tool can print.
namespace testbench {

void Succeed(HRESULT result, const std::source_location& where = std::source_location::current());

template <typename Interface>
com::Ptr<Interface> Require(IUnknown* object, const std::source_location& where = std::source_location::current())
{
    com::Ptr<Interface> result;
    Succeed(object ? object->QueryInterface(IID_PPV_ARGS(result.GetAddressOf())) : E_POINTER, where);
    return result;
}

namespace detail {

inline com::Bstr Pass(const std::wstring& text)
{
    return com::Bstr(text);
}

inline com::Bstr Pass(const wchar_t* text)
{
    return com::Bstr(text);
}

template <typename Other>
const Other& Pass(const Other& other)
{
    return other;
}

} // namespace detail

// Calls a method whose last argument is its answer: `Ask(dtm, &IDtm::Config, L"...")`. Texts are passed as BSTR.
template <typename Interface, typename... Parameters, typename... Arguments>
bool Ask(IUnknown* object, HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...), const Arguments&... arguments)
{
    VARIANT_BOOL answer = VARIANT_FALSE;
    Succeed((Require<Interface>(object).Get()->*method)(detail::Pass(arguments)..., &answer));
    return com::IsVariantTrue(answer);
}

template <typename Interface, typename... Parameters, typename... Arguments>
std::wstring AskText(IUnknown* object, HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...),
                     const Arguments&... arguments)
{
    com::Bstr answer;
    Succeed((Require<Interface>(object).Get()->*method)(detail::Pass(arguments)..., answer.Put()));
    return com::ToString(answer);
}

// The count of references to an object of this apartment. Proxies and the global interface table add at least one.
ULONG ReferenceCount(IUnknown& object);

// Carries one interface pointer into another apartment.
template <typename Interface>
class Marshalled {
public:
    explicit Marshalled(Interface* object)
    {
        Succeed(CoMarshalInterThreadInterfaceInStream(__uuidof(Interface), object, m_stream.GetAddressOf()));
    }

    // Call once, on the receiving thread.
    com::Ptr<Interface> Take()
    {
        com::Ptr<Interface> result;
        Succeed(CoGetInterfaceAndReleaseStream(m_stream.Detach(), IID_PPV_ARGS(result.GetAddressOf())));
        return result;
    }

private:
    com::Ptr<IStream> m_stream;
};

} // namespace testbench
