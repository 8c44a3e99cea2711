#include "platform/com/ComObject.h"

#include <climits>

namespace com {
namespace {

// References taken and dropped while an object is being destroyed must not destroy it again.
constexpr ULONG DyingReferences = LONG_MAX / 2;

} // namespace

Ptr<IUnknown> ObjectBase::Activate(ObjectBase* object, IUnknown* outer)
{
    Ptr<IUnknown> own(static_cast<IUnknown*>(&object->m_ownUnknown));
    if (outer)
        object->m_identity = outer;
    object->FinalConstruct();
    return own;
}

// The marshaller passes ids that lie unaligned in its format strings.
[[gnu::no_sanitize("alignment")]] HRESULT ObjectBase::OwnUnknown::QueryInterface(const IID& unalignedId, void** result)
{
    if (!result)
        return E_POINTER;
    const IID id = unalignedId;
    IUnknown* found = id == IID_IUnknown ? this : m_object.FindInterface(id);
    *result = found;
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

ULONG ObjectBase::OwnUnknown::AddRef()
{
    return ++m_references;
}

// An outer object holds the inner IUnknown until it ends, and nothing reaches the inner object through it after that.
ULONG ObjectBase::OwnUnknown::Release()
{
    const ULONG references = --m_references;
    if (references == 0) {
        m_references = DyingReferences;
        Guard([this] { m_object.FinalRelease(); });
        delete &m_object;
    } else if (references == m_object.m_selfReferences) {
        m_object.m_identity = this;
        Guard([this] { m_object.OnLetGo(); });
    }
    return references;
}

SelfReference::SelfReference(ObjectBase& object) : m_object(&object)
{
    ++object.m_selfReferences;
    object.m_ownUnknown.AddRef();
}

void SelfReference::Reset()
{
    if (ObjectBase* object = std::exchange(m_object, nullptr)) {
        --object->m_selfReferences;
        object->m_ownUnknown.Release();
    }
}

} // namespace com
