#pragma once

#include "platform/com/ComObject.h"

namespace com {

struct TypeLibraryId {
    GUID id;
    WORD major;
    WORD minor;
};

// The description of an interface or class in a registered type library.
Ptr<ITypeInfo> LoadTypeInfo(const TypeLibraryId& library, const GUID& type);

// Implements IDispatch for a dual interface from its type information, which is loaded on first use.
template <class Interface>
class DispatchFace : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final
    {
        return Return(count, [] { return 1U; });
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** result) final
    {
        return Return(result, [&] {
            if (index != 0)
                Throw(DISP_E_BADINDEX);
            return Ptr<ITypeInfo>(TypeInfo()).Detach();
        });
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(const IID&, LPOLESTR* names, UINT count, LCID, DISPID* ids) final
    {
        return Guard([&] { return TypeInfo()->GetIDsOfNames(names, count, ids); });
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, const IID&, LCID, WORD flags, DISPPARAMS* arguments,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) final
    {
        Interface* self = this;
        return Guard(
            [&] { return TypeInfo()->Invoke(self, member, flags, arguments, result, exception, badArgument); });
    }

protected:
    ~DispatchFace() = default;

    virtual Ptr<ITypeInfo> Describe() const = 0;

private:
    Ptr<ITypeInfo> TypeInfo()
    {
        if (!m_typeInfo)
            m_typeInfo = Describe();
        return m_typeInfo;
    }

    Ptr<ITypeInfo> m_typeInfo;
};

// An entry of an interface list for a dual interface. Name IDispatch as a base on the one that is to answer for it.
template <class Interface, const TypeLibraryId& Library, class... Bases>
class Dual : public DispatchFace<Interface> {
public:
    static bool Answers(const IID& id) { return Chain<Interface, Bases...>::Answers(id); }

private:
    Ptr<ITypeInfo> Describe() const final { return LoadTypeInfo(Library, __uuidof(Interface)); }
};

} // namespace com
