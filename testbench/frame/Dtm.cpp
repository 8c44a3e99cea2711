/*
 * Drives one DTM through its life as a frame application does: create the object, give it a data
 * set, an environment and a user, let it communicate, and release it. Most methods wrap a single
 * COM call, where a failed HRESULT throws and a refusal comes back as false. The system tag made
 * in the constructor ties the parts together: the project lists the DTM by it, the DTM receives it
 * in Environment, and completions and scans are matched by it. Close works out from the DTM's
 * reported state which steps are still needed before it can be released.
 */
#include "testbench/frame/Dtm.h"

#include "platform/com/ComObject.h"
#include "testbench/frame/Utf8.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace testbench {
namespace {

constexpr wchar_t WholeDocument[] = L"FDT";

void Insist(bool done, const std::string& step)
{
    if (!done)
        throw std::runtime_error("The DTM failed at " + step);
}

// With an outer object the DTM is aggregated. COM then allows only IUnknown to be requested, and
// what comes back is the inner IUnknown, which doesn't delegate to the outer object.
com::Ptr<IUnknown> Create(const std::wstring& progId, IUnknown* outer = nullptr)
{
    CLSID classId;
    if (FAILED(CLSIDFromProgID(progId.c_str(), &classId)))
        throw std::runtime_error(ToUtf8(progId) + " is not registered");
    com::Ptr<IUnknown> object;
    Succeed(CoCreateInstance(classId, outer, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object.GetAddressOf())));
    return object;
}

// The frame's object around an aggregated DTM. It holds the DTM's inner IUnknown until it ends itself.
class Aggregate final : public com::ComObject<IUnknown> {
public:
    explicit Aggregate(std::wstring progId) : m_progId(std::move(progId)) {}

private:
    void FinalConstruct() override { m_inner = Create(m_progId, this); }

    // Uncounted, as the list asks: the reference that the DTM's QueryInterface counted on this object goes back.
    IUnknown* FindInterface(const IID& id) override
    {
        com::Ptr<IUnknown> found;
        // The result of the query isn't needed: when the DTM lacks the interface, found stays null
        // and null is returned.
        m_inner->QueryInterface(id, IID_PPV_ARGS_Helper(found.GetAddressOf()));
        return found.Get();
    }

    const std::wstring m_progId;
    com::Ptr<IUnknown> m_inner;
};

// Gives a stream that frees its own memory with the last reference. It is rewound after writing,
// or Load would start at the end and find nothing. Empty content gives an empty stream.
com::Ptr<IStream> MemoryStream(std::span<const std::uint8_t> content)
{
    com::Ptr<IStream> stream;
    Succeed(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()));
    if (!content.empty())
        Succeed(stream->Write(content.data(), static_cast<ULONG>(content.size()), nullptr));
    Succeed(stream->Seek({}, STREAM_SEEK_SET, nullptr));
    return stream;
}

Bytes ContentOf(IStream& stream)
{
    STATSTG status{};
    Succeed(stream.Stat(&status, STATFLAG_NONAME));
    // Writing has left the position behind the last byte, so a read without this would get
    // nothing.
    Succeed(stream.Seek({}, STREAM_SEEK_SET, nullptr));
    Bytes content(status.cbSize.LowPart);
    if (!content.empty())
        Succeed(stream.Read(content.data(), status.cbSize.LowPart, nullptr));
    return content;
}

// The states in which BeginRelease must stop communication before it asks for the release.
bool IsCommunicating(const std::wstring& state)
{
    return state == L"CommunicationSet" || state == L"GoingOnline" || state == L"Online" || state == L"GoingOffline";
}

} // namespace

std::ostream& operator<<(std::ostream& stream, Made made)
{
    return stream << (made == Made::Plain ? "plain" : "aggregated");
}

com::Ptr<IUnknown> MakeDtmObject(const std::wstring& progId, Made made)
{
    if (made == Made::Plain)
        return Create(progId);
    // The query takes its own reference to the aggregate, which outlives the temporary that Make
    // returned.
    return com::Query<IUnknown>(com::Make<Aggregate>(progId).Get());
}

Dtm::Dtm(Frame& frame, const std::wstring& progId, Made made) : Dtm(frame, MakeDtmObject(progId, made)) {}

Dtm::Dtm(Frame& frame, const com::Ptr<IUnknown>& object)
    : m_frame(frame), m_systemTag(frame.Project().NewSystemTag()), m_dtm(Require<IDtm>(object.Get()))
{
    frame.Project().Add(m_systemTag, m_dtm);
}

// Closes a DTM that a test or a failed step left open. The frame's script is set aside meanwhile,
// so that it doesn't act on the closing, and put back at the end. Exceptions are caught because
// one that leaves a destructor ends the process. Release is repeated here since Close doesn't
// reach its own when it throws.
Dtm::~Dtm()
{
    Frame::Script script = std::exchange(m_frame.m_script, {});
    try {
        Close();
    } catch (const std::exception& failure) {
        std::cerr << ToUtf8(m_systemTag) << " could not be closed: " << failure.what() << '\n';
    }
    Release();
    m_frame.m_script = std::move(script);
}

// The order matters: the data set comes first, then the environment, the device type and the user.
// Comparing with S_OK makes S_FALSE a failure as well.
void Dtm::StartNew(UserLevel level)
{
    Insist(InitNewDataSet() == S_OK, "IPersistStreamInit::InitNew");
    Insist(Environment(), "Environment");
    Insist(InitNew(), "InitNew");
    Insist(Config(level), "Config");
}

// The loaded data set takes the place of both InitNew steps, as it already holds the device type.
void Dtm::StartFrom(std::span<const std::uint8_t> dataSet, UserLevel level)
{
    Insist(Load(dataSet) == S_OK, "Load");
    Insist(Environment(), "Environment");
    Insist(Config(level), "Config");
}

void Dtm::StopCommunication()
{
    Insist(PrepareToReleaseCommunication(), "PrepareToReleaseCommunication");
    // A frame that doesn't offer IDtmEvents can't be told of the completion, so waiting for it
    // would only run into the timeout.
    if (m_frame.Offers(__uuidof(IDtmEvents)))
        Insist(WaitUntilPreparedToReleaseCommunication(), "OnPreparedToReleaseCommunication");
    Insist(ReleaseCommunication(), "ReleaseCommunication");
}

// A DTM holds a reference to itself until PrepareToRelease, which most states refuse.
void Dtm::Close()
{
    PumpPending(); // completes a release that is under way
    // Skips a DTM that is already released or has reported its termination, so Close can be called
    // again.
    if (m_dtm && !m_terminated && BeginRelease()) {
        if (m_frame.Offers(__uuidof(IDtmEvents)))
            Insist(WaitUntilPreparedToRelease(), "OnPreparedToRelease");
        PumpPending();
    }
    Release();
}

// Brings the DTM from its present state to one that accepts PrepareToRelease. The state is asked
// again before each check because the step before may have changed it: a DTM in ExistingCreated
// gets its environment, and if it then reports Running, it gets its user too. False means that a
// DTM without a state refused even after a fresh start, and Close then waits for no completion.
bool Dtm::BeginRelease()
{
    if (State().empty()) {
        // It has no device type yet or has terminated, and only trying tells which.
        if (PrepareToRelease())
            return true;
        // The result is not looked at; whether Environment and PrepareToRelease succeed decides.
        InitNewDataSet();
        return Environment() && PrepareToRelease();
    }
    if (State() == L"ExistingCreated")
        Insist(Environment(), "Environment");
    if (State() == L"Running")
        Insist(Config(), "Config");
    if (IsCommunicating(State()))
        StopCommunication();
    Insist(PrepareToRelease(), "PrepareToRelease");
    return true;
}

HRESULT Dtm::InitNewDataSet()
{
    return As<IPersistStreamInit>()->InitNew();
}

HRESULT Dtm::Load(std::span<const std::uint8_t> dataSet)
{
    return As<IPersistStreamInit>()->Load(MemoryStream(dataSet).Get());
}

// FDT 1.2 has its own call. For other versions the DTM must offer IDtm2 and is also told the
// frame's version; without that interface this throws.
bool Dtm::Environment()
{
    if (m_frame.Version() == FdtVersion::Fdt12)
        return Ask(m_dtm.Get(), &IDtm::Environment, m_systemTag, m_frame.Container());
    return Ask(m_dtm.Get(), &IDtm2::Environment2, m_systemTag, m_frame.Container(), VersionDocument(m_frame.Version()));
}

// Takes the device type from the DTM's own information, so a caller needs no document of its own.
bool Dtm::InitNew()
{
    return InitNew(DeviceTypeDocument(Information()));
}

bool Dtm::InitNew(const std::wstring& deviceType)
{
    return Ask(m_dtm.Get(), &IDtm::InitNew, deviceType);
}

bool Dtm::Config(UserLevel level)
{
    return Ask(m_dtm.Get(), &IDtm::Config, UserInformationDocument(level));
}

bool Dtm::SetCommunication(IFdtCommunication* parent)
{
    return Ask(m_dtm.Get(), &IDtm::SetCommunication, parent);
}

bool Dtm::PrepareToReleaseCommunication()
{
    m_frame.TakeCompletion(Call::OnPreparedToReleaseCommunication, m_systemTag); // of an earlier request
    return Ask(m_dtm.Get(), &IDtm::PrepareToReleaseCommunication);
}

bool Dtm::WaitUntilPreparedToReleaseCommunication(Timeout timeout)
{
    return WaitFor(Call::OnPreparedToReleaseCommunication, timeout);
}

bool Dtm::ReleaseCommunication()
{
    return Ask(m_dtm.Get(), &IDtm::ReleaseCommunication);
}

bool Dtm::PrepareToDelete()
{
    return Ask(m_dtm.Get(), &IDtm::PrepareToDelete);
}

bool Dtm::PrepareToRelease()
{
    return Ask(m_dtm.Get(), &IDtm::PrepareToRelease);
}

// Taking the completion uses it up, so success is remembered. A second call returns true at once
// instead of waiting for an event that won't come again, and Close won't ask for another release.
bool Dtm::WaitUntilPreparedToRelease(Timeout timeout)
{
    m_terminated = m_terminated || WaitFor(Call::OnPreparedToRelease, timeout);
    return m_terminated;
}

// Messages are pumped while waiting, so calls into this thread still get through. The tag keeps a
// wait from taking another DTM's completion.
bool Dtm::WaitFor(Call completion, Timeout timeout)
{
    return PumpUntil([&] { return m_frame.TakeCompletion(completion, m_systemTag).has_value(); }, timeout);
}

// Runs a second time when the destructor follows Close, so the project must accept a tag that it
// no longer lists.
void Dtm::Release()
{
    m_frame.Project().Remove(m_systemTag);
    m_dtm.Reset();
}

Bytes Dtm::Save(bool clearDirty)
{
    const com::Ptr<IStream> stream = MemoryStream({});
    Succeed(As<IPersistStreamInit>()->Save(stream.Get(), clearDirty));
    return ContentOf(*stream.Get());
}

// An unchanged data set answers S_FALSE, which is a success code too, so SUCCEEDED couldn't tell
// the two apart.
bool Dtm::IsDirty() const
{
    return As<IPersistStreamInit>()->IsDirty() == S_OK;
}

std::wstring Dtm::Information() const
{
    return AskText(m_dtm.Get(), &IDtmInformation::GetInformation);
}

std::wstring Dtm::Parameters() const
{
    return AskText(m_dtm.Get(), &IDtmParameter::GetParameters, WholeDocument);
}

bool Dtm::SetParameters(const std::wstring& document)
{
    return Ask(m_dtm.Get(), &IDtmParameter::SetParameters, WholeDocument, document);
}

bool Dtm::SetLanguage(long languageId)
{
    return Ask(m_dtm.Get(), &IDtm::SetLanguage, languageId);
}

std::wstring Dtm::Functions(const std::wstring& operationPhase) const
{
    return AskText(m_dtm.Get(), &IDtm::GetFunctions, OperationPhaseDocument(operationPhase));
}

bool Dtm::InvokeFunction(const std::wstring& invokeId, long functionId)
{
    return Ask(m_dtm.Get(), &IDtm::InvokeFunctionRequest, invokeId, FunctionCallDocument(functionId));
}

std::wstring Dtm::ViewProgId(long functionId) const
{
    return AskText(m_dtm.Get(), &IDtmActiveXInformation::GetActiveXProgId, FunctionCallDocument(functionId));
}

std::wstring Dtm::Status() const
{
    return AskText(m_dtm.Get(), &IDTMBaseServices::GetDTMInfo);
}

// Unlike Status, this doesn't throw when the DTM has no base services or the call fails. Each of
// these cases gives an empty text, as does an empty answer, and BeginRelease relies on that.
std::wstring Dtm::State() const
{
    const auto services = com::Query<IDTMBaseServices>(m_dtm.Get());
    com::Bstr status;
    if (!services || FAILED(services->GetDTMInfo(status.Put())) || SysStringLen(status) == 0)
        return {};
    return ValueOf(com::ToString(status), L"//@state");
}

std::wstring Dtm::Item(const std::wstring& name) const
{
    com::Variant value;
    Succeed(As<IDTMBaseServices>()->GetItem(com::Bstr(name), &value));
    return com::ToString(value);
}

bool Dtm::SetItem(const std::wstring& name, const std::wstring& value)
{
    return Ask(m_dtm.Get(), &IDTMBaseServices::SetItem, name, com::TextVariant(value));
}

// Edits the data set under its lock. all_of stops at the first refusal: if the second of three
// items is refused, the third and ApplyChanges are skipped and the result is false.
bool Dtm::Apply(const std::vector<std::pair<std::wstring, std::wstring>>& items)
{
    if (!Ask(m_dtm.Get(), &IDTMBaseServices::LockDataSet))
        return false;
    const auto edit = [this](const auto& item) { return SetItem(item.first, item.second); };
    const bool applied = std::ranges::all_of(items, edit) &&
                         Ask(m_dtm.Get(), &IDTMBaseServices::SetItem, L"ApplyChanges", com::Variant());
    // Unlocking stands before applied, since the other order would skip it after a refused item.
    return Ask(m_dtm.Get(), &IDTMBaseServices::UnlockDataSet) && applied;
}

com::Ptr<IChannelDictionaryLookup> Dtm::Channels() const
{
    com::Ptr<IChannelDictionaryLookup> channels;
    Succeed(As<IDtmChannel>()->GetChannels(channels.GetAddressOf()));
    // Guards against a DTM that reports success but hands out no collection.
    Insist(channels.Get() != nullptr, "GetChannels");
    return channels;
}

long Dtm::ChannelCount() const
{
    LONG count = 0;
    Succeed(Channels()->get_Count(&count));
    return count;
}

// The key is a text or a number that counts from one. It is taken by value because get_Item wants
// the address of a VARIANT that it may write to.
com::Ptr<IFdtChannel> Dtm::ChannelAt(com::Variant key) const
{
    com::Ptr<IFdtChannel> channel;
    if (FAILED(Channels()->get_Item(&key, channel.GetAddressOf())))
        throw std::runtime_error("The DTM has no channel " + ToUtf8(com::ToString(key)));
    return channel;
}

com::Ptr<IFdtChannel> Dtm::Channel(const std::wstring& key) const
{
    return ChannelAt(com::TextVariant(key));
}

com::Ptr<IFdtChannel> Dtm::Channel(long indexFromOne) const
{
    return ChannelAt(com::Variant(indexFromOne));
}

com::Ptr<IFdtCommunication> Dtm::Communication(const std::wstring& channelKey) const
{
    return Require<IFdtCommunication>(Channel(channelKey).Get());
}

// None if the DTM refuses the request; otherwise the wait is for the result with this scan's own
// id.
std::optional<std::wstring> Dtm::Scan(const std::wstring& channelKey, Timeout timeout)
{
    const std::optional<std::wstring> invokeId = BeginScan(channelKey);
    return invokeId ? m_frame.WaitForScan(*invokeId, timeout) : std::nullopt;
}

std::optional<std::wstring> Dtm::BeginScan(const std::wstring& channelKey)
{
    const com::Ptr<IFdtChannel> channel = Channel(channelKey);
    // The counter keeps the ids of one DTM's scans apart, and the tag those of different DTMs. The
    // first scan's id ends in "-scan-1".
    const std::wstring invokeId = m_systemTag + L"-scan-" + std::to_wstring(++m_scanCount);
    if (m_frame.Version() == FdtVersion::Fdt12) {
        if (!Ask(channel.Get(), &IFdtChannelSubTopology::ScanRequest, invokeId))
            return std::nullopt;
    } else {
        // The newer scan request must name a protocol, so the channel is first asked which bus
        // category it supports.
        const std::wstring protocols = AskText(channel.Get(), &IFdtCommunication::GetSupportedProtocols);
        const std::wstring request = ScanRequestDocument(ValueOf(protocols, L"//@busCategory"));
        if (!Ask(channel.Get(), &IFdtChannelScan::ScanRequest, invokeId, request))
            return std::nullopt;
    }
    return invokeId;
}

} // namespace testbench
