/*
 * Implements the callbacks through which the DTM base library drives a device, and lets a test
 * steer them by items. Callback_SetItem fills the map, and many callbacks ask Agrees, which
 * refuses or throws when an item names them. Callback_InitNew sets up the persistent objects, the
 * functions and the channels.
 */
#include "testbench/test_device/TestDevice.h"

#include "dtmbaselibrary/core/FunctionManager.h"
#include "dtmbaselibrary/documents/DTMInformationDocument.h"
#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"
#include "platform/com/Apartment.h"
#include "platform/threading/Thread.h"
#include "platform/xml/Escape.h"
#include "testbench/test_device/TestDeviceItems.h"

#include <stdexcept>

namespace testbench {

using namespace test_device;

namespace {

constexpr wchar_t Vendor[] = L"Test bench";
constexpr wchar_t Date[] = L"2026-01-01";

} // namespace

void TestDevice::Callback_GetDTMInformation(CDTMInformationDocument& document)
{
    document.LoadTemplate();
    document.SetFdtVersion({1, 2, 1, 0});
    document.SetVersionInfo(L"Test device DTM", Vendor, Callback_GetVersionInfo(), Date);
    CDeviceType type = document.GetDeviceType(0).value();
    // The same name that Callback_AcceptDeviceType compares with, so the two must not drift apart.
    type.SetVersionInfo(TypeName, Vendor, Callback_GetVersionInfo(), Date);
    type.SetDtmDevTypeID(L"test-device");
    type.AddBusCategory(ProtocolId::Hart, L"HART", CommunicationType::Supported);
}

std::wstring TestDevice::Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring& protocolId)
{
    return L"<Identification protocol='" + xml::Escape(protocolId) + L"'/>";
}

void TestDevice::Callback_InitializeLogging()
{
    const std::wstring path = CombineFilePath(GetModuleDirectory(com::ModuleHandle()), LogFileName);
    // Escaped, since a folder name may hold an ampersand or an apostrophe, which would break the
    // XML.
    GetLogger().Configure(L"<Configuration outFile='" + xml::Escape(path) + L"' logLevel='LOG_LEVEL_LIBRARY_TRACE'/>");
}

void TestDevice::Callback_SetLanguage(const std::wstring& language)
{
    m_items[LanguageItem] = language;
    GetLanguageSupport().AddText(LanguageItem, language);
}

bool TestDevice::Callback_AcceptDeviceType(const CDeviceType& deviceType)
{
    // Agrees goes first, so a planted fault is thrown even for a device type of another name.
    return Agrees(L"AcceptDeviceType") && deviceType.GetVerInfo_Name() == TypeName;
}

void TestDevice::Callback_InitNew(CDeviceType&)
{
    m_tag.SetValue(TypeName);
    m_busInformation.SetBusAddress(0);
    GetPersistenceManager().AddPersistentObject(m_tag);
    GetPersistenceManager().AddPersistentObject(m_busInformation);

    GetFunctionManager().AddStandardFunction(ViewFunction, ApplicationId::Identify, ProgId, Availability::Always,
                                             Printable::No);
    GetFunctionManager().AddFunction(CommandFunction, L"Command", Availability::Always, Printable::No);
    for (const wchar_t* key : ChannelKeys)
        AddChannel(key, *CreateChannel({}).Get());
}

ReleaseAnswer TestDevice::Callback_BeginRelease()
{
    if (!Agrees(L"BeginRelease"))
        return ReleaseAnswer::Refused;
    const std::wstring eventName = Item(ReleaseAfterItem);
    if (eventName.empty())
        return ReleaseAnswer::Finished;
    // Plays a device that needs time: the release is finished only once the named event is set.
    // The captured self keeps the device alive until the thread is through with it.
    win::Thread::Start([self = shared_from_this(), eventName] {
        const com::Apartment apartment;
        const win::Handle event(OpenEventW(SYNCHRONIZE, FALSE, eventName.c_str()));
        WaitForSingleObject(event.get(), INFINITE);
        self->Notification().SignalPreparedToReleaseCommunication();
    });
    return ReleaseAnswer::FinishesLater;
}

void TestDevice::Callback_FillParameterDocument(CDTMParameterDocument& document)
{
    if (Agrees(L"FillParameterDocument"))
        document.FillBusInformation(m_busInformation);
}

bool TestDevice::Callback_SetParameterDocument(CDTMParameterDocument& document)
{
    if (!Agrees(L"SetParameterDocument"))
        return false;
    // Read before FillDocument gets hold of the document, and stored after it, so a throw in
    // between leaves the old tag in place.
    const std::wstring tag = document.GetTagToStore();
    document.FillDocument(m_busInformation);
    m_tag.SetValue(tag);
    return true;
}

void TestDevice::Callback_OnChildParameterChanged(const std::wstring& systemTag)
{
    if (Agrees(L"OnChildParameterChanged"))
        m_items[ChangedChildItem] = systemTag;
}

com::Variant TestDevice::Callback_GetItem(const std::wstring& name)
{
    // Answered ahead of Agrees, so this item can be neither refused nor made to throw.
    if (name == SystemGuiLabelItem)
        return com::TextVariant(Status().GetSystemGuiLabel());
    // A refused item and an unknown one both give an empty variant, whereas an item set to empty
    // text gives a text variant.
    return Agrees(L"GetItem") && m_items.contains(name) ? com::TextVariant(Item(name)) : com::Variant();
}

bool TestDevice::Callback_SetItem(const std::wstring& name, const com::Variant& value)
{
    // The two steering items skip the check. Otherwise, once SetItem itself was refused, no later
    // call could lift the refusal.
    if (name != RefuseItem && name != ThrowItem && !Agrees(L"SetItem"))
        return false;
    const std::wstring text = m_items[name] = com::ToString(value);
    // "1" sets busy, and any other text clears it.
    if (name == BusyItem)
        Status().SetBusy(text == L"1");
    if (name == SchemasRefuseItem)
        GetXMLLoader().SetSchemaCheck([text](const xml::Document& document) { return !document.Select(text); });
    // The item was stored before its side effects ran, so Callback_GetItem can read back these
    // items too.
    return true;
}

bool TestDevice::Agrees(std::wstring_view callback) const
{
    // Callbacks are named without their prefix, as in "BeginRelease". If both items name the same
    // one, the throw wins. An item that isn't set reads as empty, which matches no callback, so a
    // fresh device agrees to everything.
    if (Item(ThrowItem) == callback)
        throw std::runtime_error("planted fault");
    return Item(RefuseItem) != callback;
}

std::wstring TestDevice::Item(const std::wstring& name) const
{
    const auto item = m_items.find(name);
    // Uses find because operator[] would insert the missing name and can't be called on a const
    // map.
    return item == m_items.end() ? std::wstring() : item->second;
}

} // namespace testbench
