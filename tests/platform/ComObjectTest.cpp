/*
 * Checks how COM objects built on com::ComObject are created, identified, aggregated and ended,
 * and how they keep the module loaded. The sample classes report to the global life, which the
 * fixture resets before a test, because the objects themselves are gone when the test looks.
 * Factory() goes through com::GetClassObject as a client would, while com::Make creates an object
 * directly. The last test stands apart and writes to the registry.
 */
#include "platform/com/ComObject.h"

#include "platform/com/Server.h"
#include "platform/threading/Event.h"
#include "tests/support/foundation/Matchers.h"

#include <ocidl.h>

#include <thread>

namespace {

constexpr CLSID SampleClass{0x5d1c7a52, 0x3f0e, 0x4b7b, {0x9a, 0x41, 0x6e, 0x20, 0x1f, 0x88, 0x53, 0x07}};
constexpr com::TypeLibraryId OleLibrary{{0x00020430, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}, 2, 0};

// The counts go from the objects to the test; construction goes the other way and is the result
// that Sample's FinalConstruct runs into.
struct Life {
    HRESULT construction = S_OK;
    int finalReleases = 0;
    int destructions = 0;
    int destructionsInLetGo = 0;
} life;

// Has two separate branches of interfaces, so IUnknown can be reached by two ways. IPersistStream
// derives from IPersist, and the chain lets one base answer for both.
class Sample : public com::ComObject<ISupportErrorInfo, com::Chain<IPersistStream, IPersist>> {
public:
    ~Sample() override { ++life.destructions; }

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(const IID&) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

private:
    void FinalConstruct() override
    {
        // Takes the count up and down again before anybody else holds the object, which must not
        // end it here.
        const com::Ptr<IPersist> briefReference(this);
        // A failed result leaves as an exception, which the factory has to turn back into the same
        // HRESULT.
        com::Check(life.construction);
    }

    void FinalRelease() override
    {
        // Letting go of this reference must not start a second final release; the tests expect
        // finalReleases to be 1.
        const com::Ptr<IPersist> briefReference(this);
        ++life.finalReleases;
    }
};

// Stays alive until everybody else has let go of it, as a DTM does.
class Keeper final : public com::ComObject<IPersist> {
public:
    ~Keeper() override { ++life.destructions; }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }

private:
    // The object's own reference keeps it alive after the last outside one has gone. OnLetGo then
    // drops it, and with that the object ends.
    void FinalConstruct() override { m_self = HoldSelf(); }
    void OnLetGo() override { m_self.Reset(); }

    com::SelfReference m_self;
};

// Gives its reference to itself to another thread, which lets go of it while the object hears that the others have.
class Handing final : public com::ComObject<IPersist> {
public:
    ~Handing() override
    {
        ++life.destructions;
        // m_inLetGo is true just while OnLetGo runs, so this counts a destruction that happens
        // underneath it.
        life.destructionsInLetGo += m_inLetGo ? 1 : 0;
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }

private:
    // Shared by the object and its thread: the thread may still be inside dropped.Set() when the
    // object ends, so neither can own the events alone.
    struct Handoff {
        win::Event letGo;
        win::Event dropped;
    };

    void FinalConstruct() override
    {
        // The thread owns the reference and waits with it until OnLetGo gives the sign. The lambda
        // is mutable because Reset changes its captured copy.
        std::thread([handoff = m_handoff, self = HoldSelf()]() mutable {
            handoff->letGo.Wait();
            self.Reset();
            handoff->dropped.Set();
        }).detach();
    }

    void OnLetGo() override
    {
        // The flag is set before the sign and cleared after the thread has dropped its reference.
        // The last line still writes to a member, so the object must outlast the drop.
        m_inLetGo = true;
        m_handoff->letGo.Set();
        m_handoff->dropped.Wait();
        m_inLetGo = false;
    }

    const std::shared_ptr<Handoff> m_handoff = std::make_shared<Handoff>();
    bool m_inLetGo = false;
};

// Offers an interface that Sample lacks, so a query for IOleWindow that succeeds on the inner
// object must have reached this one.
class Outer final : public com::ComObject<IOleWindow> {
public:
    HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
};

class ComObject : public testing::Test {
protected:
    // Clears the counts that an earlier test left in the global.
    ComObject() { life = {}; }

    com::Ptr<IClassFactory> Factory() const
    {
        com::Ptr<IClassFactory> factory;
        com::Check(com::GetClassObject(server, SampleClass, IID_PPV_ARGS(factory.GetAddressOf())));
        return factory;
    }

    const com::Server server{SampleClass, L"", L"Sample", OleLibrary, com::MakeAggregatable<Sample>};
};

TEST_F(ComObject, AnswersItsListAndHasOneIdentity)
{
    const auto object = com::Make<Sample>();
    const auto persist = com::Query<IPersist>(static_cast<ISupportErrorInfo*>(object.Get()));
    ASSERT_TRUE(persist);
    // COM demands the same IUnknown pointer whichever interface is asked, here IPersist and
    // ISupportErrorInfo.
    EXPECT_EQ(com::Query<IUnknown>(persist.Get()).Get(),
              com::Query<IUnknown>(com::Query<ISupportErrorInfo>(persist.Get()).Get()).Get());

    // Starts as something other than null, so that null afterwards shows that the failed query
    // cleared it.
    void* result = this;
    EXPECT_EQ(persist->QueryInterface(IID_IDispatch, &result), E_NOINTERFACE);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(persist->QueryInterface(IID_IPersist, nullptr), E_POINTER);
}

TEST_F(ComObject, ObjectsAndServerLocksKeepTheModuleLoaded)
{
    com::Ptr<IPersist> object;
    // The factory is a temporary and gone after this statement, so the object alone holds the
    // module.
    ASSERT_EQ(Factory()->CreateInstance(nullptr, IID_PPV_ARGS(object.GetAddressOf())), S_OK);
    EXPECT_EQ(com::CanUnloadNow(server), S_FALSE);
    object.Reset();
    EXPECT_EQ(life.finalReleases, 1);
    EXPECT_EQ(life.destructions, 1);
    EXPECT_EQ(com::CanUnloadNow(server), S_OK);

    // The lock outlives the factory that set it, and another factory takes it back.
    Factory()->LockServer(TRUE);
    EXPECT_EQ(com::CanUnloadNow(server), S_FALSE);
    Factory()->LockServer(FALSE);
    EXPECT_EQ(com::CanUnloadNow(server), S_OK);
}

TEST_F(ComObject, AFailedCreationLeavesNothingBehind)
{
    void* result = nullptr;
    EXPECT_EQ(com::GetClassObject(server, CLSID_NULL, IID_IClassFactory, &result), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Factory()->CreateInstance(nullptr, IID_IDispatch, &result), E_NOINTERFACE);
    life.construction = E_ACCESSDENIED;
    EXPECT_EQ(Factory()->CreateInstance(nullptr, IID_IPersist, &result), E_ACCESSDENIED);
    EXPECT_EQ(result, nullptr);
    // One Sample was made and dropped for the refused IDispatch and one for the failed
    // FinalConstruct; the unknown class made none.
    EXPECT_EQ(life.destructions, 2);
    EXPECT_FALSE(com::IsModuleLocked());
}

TEST_F(ComObject, AnAggregatedObjectTakesTheIdentityOfTheOuterOne)
{
    const auto outer = com::Make<Outer>();
    com::Ptr<IPersist> face;
    // COM lets an aggregating creator ask for IUnknown alone, because it needs the inner object's
    // own one to control its life.
    EXPECT_EQ(Factory()->CreateInstance(outer.Get(), IID_PPV_ARGS(face.GetAddressOf())), CLASS_E_NOAGGREGATION);

    com::Ptr<IUnknown> inner;
    ASSERT_EQ(Factory()->CreateInstance(outer.Get(), IID_PPV_ARGS(inner.GetAddressOf())), S_OK);
    face = com::Query<IPersist>(inner.Get());
    EXPECT_EQ(com::Query<IOleWindow>(face.Get()).Get(), outer.Get());
    // The test's pointer, face and this AddRef make 3. The face counts on the outer object; inner
    // does not.
    EXPECT_EQ(outer->AddRef(), 3U);
    outer->Release();

    // The face goes first, as its release is counted on the outer object. The inner object then
    // ends with inner, while the outer one still lives.
    face.Reset();
    inner.Reset();
    EXPECT_EQ(life.destructions, 1);
}

// The outer object's count is its users' alone, so it ends when they let go, and the inner object as the outer object
// lets go of it.
TEST_F(ComObject, AnObjectThatHoldsItselfEndsWhenTheOthersLetGoAggregatedOrNot)
{
    const com::Server keeping{SampleClass, L"", L"Keeper", OleLibrary, com::MakeAggregatable<Keeper>};
    com::Ptr<IClassFactory> factory;
    com::Check(com::GetClassObject(keeping, SampleClass, IID_PPV_ARGS(factory.GetAddressOf())));
    for (const bool aggregated : {false, true}) {
        SCOPED_TRACE(aggregated);
        // The fixture resets the counts once per test, but this test makes two passes.
        life = {};
        auto outer = aggregated ? com::Make<Outer>() : nullptr;
        com::Ptr<IUnknown> inner;
        ASSERT_EQ(factory->CreateInstance(outer.Get(), IID_PPV_ARGS(inner.GetAddressOf())), S_OK);
        auto face = com::Query<IPersist>(inner.Get());
        if (aggregated) {
            EXPECT_EQ(outer->AddRef(), 3U) << "the test's, the face's and this one";
            outer->Release();
        }

        // Without aggregation outer is empty, and face and inner both count on the Keeper. In
        // either pass inner is the last to go, so nothing has been destroyed before it.
        face.Reset();
        outer.Reset();
        EXPECT_EQ(life.destructions, 0);
        inner.Reset(); // what an outer object does as it ends
        EXPECT_EQ(life.destructions, 1);
    }
}

// A thread that drops the object's reference to itself while the object hears that the others have let go doesn't end
// it there: it ends once, after its let-go.
TEST_F(ComObject, AReferenceToItselfThatGoesWhileTheObjectIsLetGoOfEndsItAfterwards)
{
    // Reset drops the sole outside reference, and the object has ended by the time it returns.
    com::Make<Handing>().Reset();
    EXPECT_EQ(life.destructions, 1);
    EXPECT_EQ(life.destructionsInLetGo, 0);
}

TEST(Registry, WritesValuesAndRemovesWholeKeys)
{
    // The second entry names just the parent key, so that removal takes the whole tree.
    const std::vector<com::RegistryEntry> entries = {{L"RegistryTest.Sample\\Inner", L"Name", L"Value"},
                                                     {L"RegistryTest.Sample"}};
    const auto read = [](std::wstring& text) {
        // In bytes and with the terminating null: 5 characters make 5 * 2 + 2 = 12. The dots below
        // are as many as the letters of the value.
        DWORD size = text.size() * sizeof(wchar_t) + sizeof(wchar_t);
        return RegGetValueW(HKEY_CLASSES_ROOT, L"RegistryTest.Sample\\Inner", L"Name", RRF_RT_REG_SZ, nullptr,
                            text.data(), &size);
    };
    std::wstring text = L".....";
    com::WriteRegistryEntries(entries);
    EXPECT_EQ(read(text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"Value");

    com::RemoveRegistryKeys(entries);
    EXPECT_EQ(read(text), ERROR_FILE_NOT_FOUND);
    // Keys that are already gone are no error.
    EXPECT_NO_THROW(com::RemoveRegistryKeys(entries));
}

} // namespace
