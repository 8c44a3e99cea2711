#pragma once

// For this folder only.

#include "platform/com/Ptr.h"
#include "platform/xml/Query.h"

#include <msxml2.h>

namespace xml {

// The toolchain's header declares these ids and no library defines them.
inline constexpr CLSID DocumentClass{0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
inline constexpr CLSID SchemaCacheClass{0xF5078F34, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
inline constexpr IID DocumentInterface{0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID ElementInterface{0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID SchemaCacheInterface{0x373984C8, 0xB845, 0x449B, {0x91, 0xE7, 0x45, 0xAC, 0x83, 0x03, 0x6A, 0xDE}};

struct DocumentState {
    com::Ptr<IXMLDOMDocument2> dom;
    Namespaces namespaces;
    std::wstring refusal; // why the last load was refused before or after the parser had its say; empty when it wasn't
};

template <class Interface>
com::Ptr<Interface> Cast(IUnknown* object, const IID& id)
{
    com::Ptr<Interface> result;
    com::Check(object ? object->QueryInterface(id, reinterpret_cast<void**>(result.GetAddressOf())) : E_POINTER);
    return result;
}

// Both creating an object by its class id and asking for a factory read the registry, which costs far more than parsing
// a short document. So the factory is kept, and with it MSXML, which COM would unload with the last apartment.
class KeptFactory {
public:
    explicit KeptFactory(const CLSID& classId);

    template <class Interface>
    com::Ptr<Interface> Create(const IID& id) const
    {
        com::Ptr<Interface> result;
        com::Check(m_factory->CreateInstance(nullptr, id, reinterpret_cast<void**>(result.GetAddressOf())));
        return result;
    }

private:
    com::Ptr<IClassFactory> m_factory;
};

} // namespace xml
