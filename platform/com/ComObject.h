#pragma once

#include "platform/com/Module.h"
#include "platform/com/Ptr.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace com {

class ObjectBase;

// A reference that an object holds to itself, to stay alive until its work has ended. It is counted on the object's
// own IUnknown, never on an outer object, which would then never reach nought.
class SelfReference {
public:
    SelfReference() = default;
    SelfReference(SelfReference&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    SelfReference& operator=(SelfReference other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~SelfReference() { Reset(); }

    // May end the object.
    void Reset();
    explicit operator bool() const { return m_object != nullptr; }

private:
    friend class ObjectBase;
    explicit SelfReference(ObjectBase& object);

    ObjectBase* m_object = nullptr;
};

// Lifetime and identity of a COM object. Derive from ComObject, and create with Make.
class ObjectBase {
public:
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    // Runs FinalConstruct and returns the first reference: the object's own IUnknown, which never delegates.
    // Takes over the object, and destroys it when FinalConstruct throws.
    static Ptr<IUnknown> Activate(ObjectBase* object, IUnknown* outer);

protected:
    ObjectBase() = default;
    virtual ~ObjectBase() = default;

    // The place for work that hands out references to the object; a constructor or destructor must not.
    virtual void FinalConstruct() {}
    virtual void FinalRelease() {}
    // After a release that leaves only the object's references to itself, aggregated or not: nobody else holds it,
    // and an outer object is gone. It may let go of one of its own here, and then ends once this has returned.
    virtual void OnLetGo() {}
    SelfReference HoldSelf() { return SelfReference(*this); }

    // Uncounted; null for an interface that the object doesn't answer. Override to hide or add one.
    virtual IUnknown* FindInterface(const IID& id) = 0;

    IUnknown& Identity() { return *m_identity; }

private:
    friend class SelfReference;

    class OwnUnknown final : public IUnknown {
    public:
        explicit OwnUnknown(ObjectBase& object) : m_object(object) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(const IID& id, void** result) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;

    private:
        ObjectBase& m_object;
    };

    // Both counts change in one step, so that each release sees them as its own step left them: once the object
    // may end on another thread, nothing of it is touched any more.
    struct Counts {
        std::uint32_t references; // all, the object's own included
        std::uint32_t own;
    };
    static constexpr std::uint64_t Pack(Counts counts) { return counts.references | std::uint64_t{counts.own} << 32; }
    static constexpr Counts Unpack(std::uint64_t packed)
    {
        return {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
    }
    Counts Change(std::int32_t references, std::int32_t own);
    void End();

    ModuleLock m_moduleLock;
    OwnUnknown m_ownUnknown{*this};
    std::atomic<std::uint64_t> m_counts = 0;
    IUnknown* m_identity = &m_ownUnknown; // the outer object while aggregated
};

// An entry of an interface list that also answers for the named bases: `Chain<IViewObject2, IViewObject>`.
template <class Interface, class... Bases>
struct Chain : Interface {
    static bool Answers(const IID& id) { return id == __uuidof(Interface) || (... || (id == __uuidof(Bases))); }
};

// IUnknown for a list of entries, each a plain interface, a Chain, a Dual, or a class of several interfaces that picks
// among them with InterfaceFor. The first that answers an id wins.
template <class... Entries>
class ComObject : public ObjectBase, public Entries... {
public:
    [[gnu::no_sanitize("alignment")]] HRESULT STDMETHODCALLTYPE QueryInterface(const IID& id, void** result) final
    {
        return Identity().QueryInterface(id, result);
    }
    ULONG STDMETHODCALLTYPE AddRef() final { return Identity().AddRef(); }
    ULONG STDMETHODCALLTYPE Release() final { return Identity().Release(); }

protected:
    IUnknown* FindInterface(const IID& id) override
    {
        IUnknown* found = nullptr;
        (void)(... || (found = Match<Entries>(id)));
        return found;
    }

private:
    template <class Entry>
    IUnknown* Match(const IID& id)
    {
        Entry* entry = this;
        if constexpr (requires { entry->InterfaceFor(id); })
            return entry->InterfaceFor(id);
        else if constexpr (requires { Entry::Answers(id); })
            return Entry::Answers(id) ? entry : nullptr;
        else
            return id == __uuidof(Entry) ? entry : nullptr;
    }
};

template <class Object, class... Arguments>
Ptr<Object> Make(Arguments&&... arguments)
{
    auto* object = new Object(std::forward<Arguments>(arguments)...);
    const Ptr<IUnknown> firstReference = ObjectBase::Activate(object, nullptr);
    return object;
}

// What a class factory calls. With an outer object the result is the inner IUnknown.
template <class Object, class... Arguments>
Ptr<IUnknown> MakeAggregatable(IUnknown* outer, Arguments&&... arguments)
{
    return ObjectBase::Activate(new Object(std::forward<Arguments>(arguments)...), outer);
}

} // namespace com
