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
    return m_object.Change(+1, 0).references;
}

// An outer object holds the inner IUnknown until it ends, and nothing reaches the inner object through it after that.
// The release that leaves only the object's own references turns into one of them while the object hears of it, so
// that a thread that lets go of another one meanwhile can't end the object under it.
ULONG ObjectBase::OwnUnknown::Release()
{
    std::uint64_t packed = m_object.m_counts.load();
    Counts after{};
    bool lent = false;
    do {
        after = Unpack(packed);
        --after.references;
        lent = after.references != 0 && after.references == after.own;
        if (lent)
            ++after.references, ++after.own;
    } while (!m_object.m_counts.compare_exchange_weak(packed, Pack(after)));

    if (lent) {
        m_object.m_identity = this;
        Guard([this] { m_object.OnLetGo(); });
        after = m_object.Change(-1, -1);
    }
    if (after.references == 0)
        m_object.End();
    return after.references;
}

// Counts don't pass nought here, so the parts never borrow from each other.
ObjectBase::Counts ObjectBase::Change(std::int32_t references, std::int32_t own)
{
    const std::int64_t step = references + own * (std::int64_t{1} << 32);
    return Unpack(m_counts += static_cast<std::uint64_t>(step));
}

void ObjectBase::End()
{
    m_counts = Pack({DyingReferences, 0});
    Guard([this] { FinalRelease(); });
    delete this;
}

SelfReference::SelfReference(ObjectBase& object) : m_object(&object)
{
    object.Change(+1, +1);
}

void SelfReference::Reset()
{
    if (ObjectBase* object = std::exchange(m_object, nullptr); object && object->Change(-1, -1).references == 0)
        object->End();
}

} // namespace com
