/*
 * Runs the page as a container would: it binds the page to a scripted DTM, shows and removes its
 * window, sends notifications and reads back what the user would see. The DTM records its calls,
 * its lock count and the stored and pending values, so each test can compare the page's display
 * with what was asked of the DTM. Several tests take the window away and make it anew, which must
 * lose neither edits nor status. After that, page has to be set to the new window handle before
 * fields are looked up.
 */
#include "testbench/frame/ApartmentThread.h"
#include "tests/parameter_view_gui/modules/PageFixture.h"

namespace testbench {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using Binding = PageFixture;

// Offers the two optional interfaces, and passes them on to a scripted DTM.
class ForeignDtm final : public com::ComObject<com::Dual<IDTMControlRegistration, CompanionLibrary>,
                                               com::Dual<IDTMUIServices, CompanionLibrary>> {
public:
    // Both objects are held by plain reference and not counted, so they have to outlive this one.
    ForeignDtm(ScriptedDtm& preferred, ScriptedDtm& base) : m_preferred(preferred), m_base(base) {}

    STDMETHODIMP RegisterControl(BSTR name, BSTR id, IDtmActiveXControl* page, VARIANT_BOOL lock,
                                 VARIANT_BOOL* result) override
    {
        // Registration, texts and status all go to the preferred DTM under its own method names,
        // so its record shows which calls came through the optional interfaces.
        return m_preferred.RegisterActiveXControl(name, id, page, lock, result);
    }
    STDMETHODIMP UnregisterControl(BSTR id, VARIANT_BOOL unlock, VARIANT_BOOL* result) override
    {
        return m_preferred.UnregisterActiveXControl(id, unlock, result);
    }
    STDMETHODIMP LookUpText(BSTR key, BSTR* result) override { return m_preferred.GetText(key, result); }
    STDMETHODIMP GetStatusDocument(BSTR* result) override { return m_preferred.GetDTMInfo(result); }
    STDMETHODIMP ReservedSlot7() override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot8() override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot9() override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot11() override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot12() override { return E_NOTIMPL; }
    STDMETHODIMP ReservedSlot13() override { return E_NOTIMPL; }

private:
    IUnknown* FindInterface(const IID& id) override
    {
        // The base services come straight from the other DTM, so item calls are recorded there and
        // not in the preferred one.
        return id == __uuidof(IDTMBaseServices) ? static_cast<IDTMBaseServices*>(&m_base)
                                                : ComObject::FindInterface(id);
    }

    ScriptedDtm& m_preferred;
    ScriptedDtm& m_base;
};

TEST_F(Binding, InitRefusesNoDtmAForeignDocumentAndASecondDtm)
{
    PageWindow window(dtm->progId);
    EXPECT_FALSE(window.Init(L"id", FunctionCallDocument(1), nullptr));
    EXPECT_FALSE(window.Init(L"id", L"<FDT/>", Unknown(dtm)));
    // Releasing succeeds even though nothing was bound, and the refused attempts have left neither
    // DTM calls nor buttons behind.
    EXPECT_TRUE(Ask(window.Control(), &IDtmActiveXControl::PrepareToRelease));
    EXPECT_THAT(dtm->calls, IsEmpty());
    EXPECT_THAT(user::FindAll(window.Hwnd(), WC_BUTTONW), IsEmpty());

    EXPECT_TRUE(window.Init(L"id", FunctionCallDocument(1), Unknown(dtm)));
    // Once bound, the page refuses another Init, even with the same DTM. The lock count of 1 shows
    // that it didn't register again.
    EXPECT_FALSE(window.Init(L"other", FunctionCallDocument(1), Unknown(dtm)));
    EXPECT_EQ(dtm->lockCount, 1);
}

TEST_F(Binding, AnObjectWithoutServicesGetsAnEmptyPageWhoseButtonsDoNothing)
{
    PageWindow window(dtm->progId);
    // The frame's container offers no DTM services. Init fails, but the window still gets its
    // buttons, and clicking them must cause no calls.
    EXPECT_FALSE(window.Init(L"id", FunctionCallDocument(1), frame.Container()));
    user::Click(user::Button(window.Hwnd(), L"OK"));
    user::Click(user::Button(window.Hwnd(), L"Cancel"));
    EXPECT_EQ(user::StatusText(window.Hwnd(), 0), L"Disconnected");
    EXPECT_THAT(frame.Calls(), IsEmpty());
}

TEST_F(Binding, PrepareToReleaseLetsGoOfTheDtmOnceAndSendsNothingAfterwards)
{
    // Counted before the page opens, so that the comparison at the end finds a reference that the
    // page has kept.
    const ULONG references = ReferenceCount(*Unknown(dtm));
    const PageWindow& window = Open();
    user::Overwrite(Field(L"Address"), L"9");
    dtm->calls.clear();
    // The second call must succeed without unregistering again. The 9 that was typed is dropped:
    // the record holds no call that sends it, neither from here nor from the click on OK.
    EXPECT_TRUE(Ask(window.Control(), &IDtmActiveXControl::PrepareToRelease));
    EXPECT_TRUE(Ask(window.Control(), &IDtmActiveXControl::PrepareToRelease));
    user::Click(Button(L"OK"));

    EXPECT_THAT(dtm->calls, ElementsAre(L"UnregisterActiveXControl page-1"));
    EXPECT_EQ(dtm->lockCount, 0);
    EXPECT_EQ(ReferenceCount(*Unknown(dtm)), references);
}

TEST_F(Binding, ThePageAppearsWheneverItsWindowDoes)
{
    PageWindow window(dtm->progId);
    const auto inPlace = Require<IOleInPlaceObject>(window.Control());
    // The window is removed before Init, which therefore has to bind the DTM without one.
    Succeed(inPlace->InPlaceDeactivate());
    ASSERT_TRUE(window.Init(L"id", FunctionCallDocument(1), Unknown(dtm)));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(window.ControlWindow(), nullptr);
        // With no window to update, the notification must still be accepted.
        EXPECT_EQ(dtm->Notify(StatusNotification, L"<DTMInfo state='Online'/>"), S_OK);
        Succeed(window.Control()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
        EXPECT_EQ(win::GetText(user::Field(window.Hwnd(), L"Address")), L"5");
        EXPECT_TRUE(user::CanEdit(user::Field(window.Hwnd(), L"Address")));
        EXPECT_TRUE(window.Site().IsUIActive());
        Succeed(inPlace->InPlaceDeactivate());
        // Both flags have to be off; either one alone would fail the test.
        EXPECT_FALSE(window.Site().IsUIActive() || window.Site().IsInPlaceActive());
    }
    // Showing and removing the window twice hasn't registered the page again: binding belongs to
    // the control, not to its window.
    EXPECT_EQ(dtm->lockCount, 1);
}

TEST_F(Binding, AWindowMadeAnewShowsThePendingEditsAndTheDataSetOfNotificationsMeanwhile)
{
    PageWindow& window = Open();
    user::Overwrite(Field(L"Address"), L"9");
    // Leaving the field makes the 9 a pending edit before the window goes.
    user::Press(VK_TAB);
    Succeed(Require<IOleInPlaceObject>(window.Control())->InPlaceDeactivate());
    dtm->calls.clear();
    // The stored value changes while there is no window, so the new one can show it only by
    // reading the data set again.
    dtm->stored[L"deviceTag"] = L"FT-102";
    EXPECT_EQ(dtm->Notify(DataSetNotification, L""), S_OK);

    Succeed(window.Control()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
    // The old handle went with the old window, and Field and Button look in page.
    page = window.ControlWindow();
    EXPECT_EQ(win::GetText(Field(L"Address")), L"9");
    EXPECT_EQ(user::StateIconNumber(page, L"Address"), ModifiedIcon);
    EXPECT_EQ(win::GetText(Field(L"Tag")), L"FT-102");
    // Text lookups are left out of the comparison. What remains shows that the new window read the
    // data set and the status once each, and that the layout wasn't asked for again.
    std::erase_if(dtm->calls, [](const std::wstring& call) { return call.starts_with(L"GetText "); });
    EXPECT_THAT(dtm->calls, ElementsAre(L"GetItem CompleteDataSet", L"GetDTMInfo"));
    EXPECT_EQ(dtm->lockCount, 1);
    user::Click(Button(L"Apply"));
    // Apply stores the pending address; the tag was put there by the test itself.
    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"deviceAddress", L"9"), Pair(L"deviceTag", L"FT-102")));

    // After a real close, unlike a removed window, the page reads its layout again.
    window.Close();
    dtm->calls.clear();
    Open();
    EXPECT_THAT(dtm->calls, Contains(L"GetItem LayoutDescription"));
    EXPECT_EQ(win::GetText(Field(L"Address")), L"9");
}

// The frame may take the window away while the user is still in a field, whatever it has done to its own window, and
// show it again while the field sends what was typed into it.
TEST_F(Binding, AWindowMadeAnewShowsWhatWasTypedIntoTheFieldThatHadTheFocus)
{
    // The typed text is only a beginning; the number of the round is added to it, so that no round
    // can pass with the value of another.
    const struct {
        std::wstring label, tag, typed;
        bool shownMeanwhile;
    } fields[] = {{L"Port", L"PortNumber", L"50", false},
                  {L"Device IP Address B", L"IPAddressSecondary", L"127.0.20.", true}};
    dtm->contents = ProfinetHeadPage();
    PageWindow& window = Open();
    const com::Ptr<IOleObject> control = window.Control();
    const auto show = [&] { Succeed(control->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr)); };
    // Removes the window while the frame's window is in the given state, then shows it again. The
    // calls are cleared first, so that afterwards they hold just what this passage caused.
    const auto remake = [&](FrameWindow state) {
        dtm->calls.clear();
        const FrameWindowIn frameWindow(window.Hwnd(), state);
        Succeed(Require<IOleInPlaceObject>(control.Get())->InPlaceDeactivate());
        // The handler refers to variables of the current round and must be gone before the round
        // ends. Clearing it here also keeps it out of the second passage.
        dtm->onCall = nullptr;
        // This holds even if the control was shown again while the field was sending: the removal
        // wins.
        EXPECT_FALSE(window.Site().IsInPlaceActive() || window.ControlWindow());
        show();
        page = window.ControlWindow();
    };
    const auto edits = [&] {
        return std::count_if(dtm->calls.begin(), dtm->calls.end(),
                             [](const std::wstring& call) { return call.starts_with(L"SetItem "); });
    };
    int round = 0;
    for (const FrameWindow state : FrameWindows) {
        SCOPED_TRACE(testing::PrintToString(state));
        for (const auto& field : fields) {
            SCOPED_TRACE(field.label.c_str());
            const std::wstring typed = field.typed + std::to_wstring(++round);
            user::Overwrite(Field(field.label), typed);
            // For the address, the DTM's handler shows the control again in the middle of the
            // SetItem call that the removal has caused.
            dtm->onCall = [&](const std::wstring& call) {
                if (field.shownMeanwhile && call == L"SetItem " + field.tag + L" " + typed)
                    show();
                return S_OK;
            };
            remake(state);
            // What was typed must be sent exactly once, also when the control is shown during the
            // call.
            EXPECT_EQ(edits(), 1);
            EXPECT_THAT(dtm->pending, Contains(Pair(field.tag, typed)));
            EXPECT_EQ(win::GetText(Field(field.label)), typed);

            // The field has the focus again but nothing new was typed, so the second passage must
            // send nothing.
            user::Click(Field(field.label));
            remake(state);
            EXPECT_EQ(edits(), 0);
        }
    }
    user::Click(Button(L"Apply"));
    // The rounds count from 1 to 6 and the two fields take turns. The port was last typed in round
    // 5, giving 50 and 5, and the address in round 6.
    EXPECT_THAT(dtm->stored, ElementsAre(Pair(L"IPAddressSecondary", L"127.0.20.6"), Pair(L"PortNumber", L"505")));
}

// A part of an address beyond its range is brought into it, whether the user leaves the field or its window goes.
TEST_F(Binding, AnAddressTakenFromTheFocusedFieldIsBroughtIntoRangeAsWhenTheUserLeavesIt)
{
    const struct {
        bool leftByTheUser;
        FrameWindow state;
        std::wstring typed, sent;
    } cases[] = {{true, FrameWindow::Enabled, L"127.0.21.300", L"127.0.21.255"},
                 {false, FrameWindow::Enabled, L"127.0.22.300", L"127.0.22.255"},
                 {false, FrameWindow::Disabled, L"127.0.23.300", L"127.0.23.255"}};
    dtm->contents = ProfinetHeadPage();
    PageWindow& window = Open();
    for (const auto& [leftByTheUser, state, typed, sent] : cases) {
        SCOPED_TRACE(typed.c_str());
        user::Overwrite(Field(L"Device IP Address B"), typed);
        // In the first case Tab sends the address; in the others the field still has the focus
        // when its window is removed.
        if (leftByTheUser)
            user::Press(VK_TAB);
        {
            // The state of the frame's window covers both the removal and the new showing, and
            // ends with this block.
            const FrameWindowIn frameWindow(window.Hwnd(), state);
            Succeed(Require<IOleInPlaceObject>(window.Control())->InPlaceDeactivate());
            EXPECT_EQ(dtm->pending[L"IPAddressSecondary"], sent);
            Succeed(window.Control()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
        }
        page = window.ControlWindow();
        EXPECT_EQ(win::GetText(Field(L"Device IP Address B")), sent);
    }
}

// The status bar of a window made anew shows the flags that the page doesn't read at its start as the notifications
// before it left them.
TEST_F(Binding, AWindowMadeAnewShowsTheFlagsOfTheStatusNotifications)
{
    constexpr int CommunicationPane = 1;
    constexpr int ModifiedPane = 4;
    constexpr int CommunicatingIcon = 16;
    constexpr int ModifiedInDeviceIcon = 37;
    PageWindow& window = Open();
    const com::Ptr<IOleObject> control = window.Control();
    // A notification given here arrives between the two windows, when there is no status bar to
    // show it.
    const auto remake = [&](const std::wstring& meanwhile) {
        Succeed(Require<IOleInPlaceObject>(control.Get())->InPlaceDeactivate());
        if (!meanwhile.empty()) {
            EXPECT_EQ(dtm->Notify(StatusNotification, meanwhile), S_OK);
        }
        Succeed(control->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
        page = window.ControlWindow();
    };
    EXPECT_EQ(dtm->Notify(StatusNotification, L"<DTMInfo modifiedInDevice='1' isCommunicating='1'/>"), S_OK);
    remake(L"");
    EXPECT_EQ(user::StatusIconNumber(page, CommunicationPane), CommunicatingIcon);
    EXPECT_EQ(user::StatusIconNumber(page, ModifiedPane), ModifiedInDeviceIcon);

    // A flag that the notification doesn't mention keeps its value: the communication icon stays
    // while the other goes.
    remake(L"<DTMInfo modifiedInDevice='0'/>");
    EXPECT_EQ(user::StatusIconNumber(page, CommunicationPane), CommunicatingIcon);
    EXPECT_EQ(user::StatusIconNumber(page, ModifiedPane), 0);
    // The unreadable flag leaves its icon off and doesn't stop the other one from being taken.
    remake(L"<DTMInfo modifiedInDevice='maybe' isCommunicating='0'/>");
    EXPECT_EQ(user::StatusIconNumber(page, ModifiedPane), 0);
    // The communication icon may go out with a delay, so the test handles messages until it does,
    // for at most five seconds.
    EXPECT_TRUE(
        PumpUntil([&] { return user::StatusIconNumber(page, CommunicationPane) == 0; }, std::chrono::seconds(5)));
}

TEST_F(Binding, TheOptionalInterfacesTakePrecedence)
{
    const auto preferred = MakeDtm({});
    preferred->status = L"<DTMInfo state='Online'/>";
    // The text differs from the default Connected, which shows that the lookup went through the
    // optional interface.
    preferred->texts[L"UI_TEXT_0"] = L"Verbunden";
    const auto foreign = com::Make<ForeignDtm>(*preferred.Get(), *dtm.Get());
    PageWindow window(dtm->progId);
    // The cast settles which of the object's two interfaces is passed as the DTM.
    ASSERT_TRUE(window.Init(L"id", FunctionCallDocument(1), static_cast<IDTMUIServices*>(foreign.Get())));
    EXPECT_EQ(user::StatusText(window.Hwnd(), 0), L"Verbunden");
    EXPECT_EQ(preferred->lockCount, 1);

    window.Close();
    EXPECT_EQ(preferred->lockCount, 0);
    // The base DTM was asked for the layout and the data set alone; registration, texts and status
    // went to the preferred one.
    EXPECT_THAT(dtm->calls, ElementsAre(L"GetItem LayoutDescription", L"GetItem CompleteDataSet"));
}

TEST_F(Binding, TheStatusBarStartsFromTheStatusDocumentAndFollowsNotificationsFromAnotherThread)
{
    dtm->status = L"<DTMInfo state='GoingOnline' dataSetState='validModified'/>";
    Open();
    EXPECT_EQ(user::StatusIconNumber(page, 0), 4);
    EXPECT_EQ(user::StatusText(page, 2), L"Device");
    EXPECT_EQ(user::StatusIconNumber(page, 3), ModifiedIcon);

    // The page's interface belongs to this thread's apartment, so it has to be marshalled before
    // another thread may call it.
    Marshalled<IUpdateUI> sink(dtm->pages.at(L"page-1").Get());
    ApartmentThread().Run(
        [&] { Succeed(sink.Take()->UpdateUI(StatusNotification, com::TextVariant(L"<DTMInfo state='Online'/>"))); });
    // The text is already there when the other thread's call has returned; nothing is waited for.
    EXPECT_EQ(user::StatusText(page, 0), L"Connected");

    // A document that breaks off is accepted without complaint, whereas a flag that can't be read
    // makes the call fail.
    EXPECT_EQ(dtm->Notify(StatusNotification, L"<DTMInfo"), S_OK);
    EXPECT_EQ(dtm->Notify(StatusNotification, L"<DTMInfo state='Aborted' modifiedInDevice='maybe'/>"), E_FAIL);
    EXPECT_EQ(user::StatusIconNumber(page, 0), 1);
}

TEST_F(Binding, WithMalformedDocumentsThePageStillOpensAndCloses)
{
    const PageContents sound = ProfibusHeadPage();
    const auto layoutWith = [](const std::wstring& views) {
        return L"<L><ApplicationArea>" + views + L"</ApplicationArea></L>";
    };
    // The cases go from empty and truncated documents to well-formed ones with unreadable
    // attributes, a view number used twice and navigation to a view that doesn't exist.
    const PageContents cases[] = {
        {L"", L""},
        {sound.layout.substr(0, sound.layout.size() / 2), sound.dataSet},
        {sound.layout, sound.dataSet.substr(0, sound.dataSet.size() / 2)},
        {sound.layout,
         L"<ControlData tag='deviceAddress' enabled='perhaps' stringLength='x'><Validator/></ControlData>"},
        {layoutWith(L"<GenericView viewId='1' autoSizeLables='perhaps'/>"), sound.dataSet},
        {layoutWith(L"<GenericView viewId='1'><FdtTextControl groupType=''/></GenericView>"), sound.dataSet},
        {layoutWith(L"<TabbedContainer viewId='1'/><TabbedContainer viewId='1'/>"), sound.dataSet},
        {L"<NavigationArea><Entry assignedApplicationViewId='-1'/></NavigationArea>", sound.dataSet},
    };
    dtm->status = L"not a document";
    for (const PageContents& contents : cases) {
        // The distance from the start of the array is the index of the case, which names it in a
        // failure.
        SCOPED_TRACE(&contents - cases);
        dtm->contents = contents;
        const PageWindow& window = Open();
        // Moving the focus makes the page work with whatever it could build before Cancel closes
        // it.
        user::Press(VK_TAB);
        user::Click(Button(L"Cancel"));
        EXPECT_FALSE(window.IsOpen());
    }
}

TEST_F(Binding, EachDllServesItsOwnIdentity)
{
    const struct {
        std::wstring name, classId, interfaceId, library, appName;
    } identities[] = {
        {L"Halvex", L"{D930927C-88E9-4E6C-981C-7ADBA0CAAB17}", L"{DF483BEA-2FD5-4927-B5AD-84C8D841C99E}",
         L"{AB3ADB5D-8404-4FE1-94B1-56512021B928}", L"VormoRemoteGUI"},
        {L"Ketlar", L"{8F740B3B-15B5-44EC-9B9C-61779CF6BA6B}", L"{52BC9B26-2803-49ED-8701-DFFBC737345B}",
         L"{09902C26-4A5A-4272-A999-197028360A8A}", L"KetlarGUI"},
        {L"Ostrin", L"{0026991D-9D08-483A-A0D3-3FF5DB21C0E7}", L"{C5025972-74A4-4233-BC53-4405AF4CE843}",
         L"{7190EAAC-641F-44FF-ABEC-F80C01CBB696}", L"OstrinGUI"},
        {L"Brunmak", L"{810909C6-6F42-41B8-8F88-4962D3F7781F}", L"{87DDA4FD-2715-4C40-9D76-6E74FC7175BF}",
         L"{1A7ABE15-0E5E-4CCE-9525-CE16A8325541}", L"BrunmakGUI"},
        {L"Tamson", L"{11EE9511-CCAA-49A3-AF3C-A38801CF5721}", L"{58019479-9036-4FA1-BA9E-48EA67EC4D50}",
         L"{22F71A2D-C797-462C-AE7A-A1CD49220B69}", L"TamsonGUI"},
    };
    const auto registered = [](const std::wstring& key, const wchar_t* name = L"") {
        // The buffer starts as zeros, so a missing key or value gives an empty text and fails the
        // comparison. The size is counted in bytes, as the registry function expects.
        std::array<wchar_t, MAX_PATH> text{};
        DWORD size = sizeof text;
        RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(), &size);
        return std::wstring(text.data());
    };
    for (const auto& [name, classId, interfaceId, library, appName] : identities) {
        SCOPED_TRACE(name.c_str());
        const std::wstring key = L"CLSID\\" + classId;
        EXPECT_EQ(registered(name + L"GUI.ParameterView.1\\CLSID"), classId);
        EXPECT_EQ(registered(key + L"\\TypeLib"), library);
        EXPECT_EQ(registered(key + L"\\MiscStatus\\1"), L"131473");
        EXPECT_THAT(registered(key + L"\\ToolboxBitmap32"), testing::EndsWith(name + L"GUI.dll, 113"));
        // The application identity is checked in a circle: the class leads to an id, the id to the
        // application's name, and the name of its DLL back to the same id.
        const std::wstring appId = registered(key, L"AppID");
        GUID id{};
        // An empty or misspelt id would pass the comparison of two equal texts, so its form is
        // checked as well.
        EXPECT_EQ(IIDFromString(appId.c_str(), &id), S_OK);
        EXPECT_EQ(registered(L"AppID\\" + appId), appName);
        EXPECT_EQ(registered(L"AppID\\" + appName + L".DLL", L"AppID"), appId);

        // Has to be set before Open, so that the page comes from the DLL of this round.
        dtm->progId = name + L"GUI.ParameterView";
        PageWindow& window = Open();
        EXPECT_THAT(dtm->calls,
                    Contains(testing::StartsWith(L"RegisterActiveXControl " + name + L"DTMGUI.ParameterView ")));
        // GetModuleHandleW finds a DLL only once it is loaded, so this has to follow Open. The
        // picture number is the one registered for the toolbox above.
        EXPECT_TRUE(FindResourceW(GetModuleHandleW((name + L"GUI.dll").c_str()), MAKEINTRESOURCEW(113), RT_BITMAP));
        com::Ptr<IDispatch> own;
        com::Ptr<ITypeInfo> description;
        // From here on id holds the interface of this DLL instead of the application id.
        Succeed(IIDFromString(interfaceId.c_str(), &id));
        Succeed(window.Control()->QueryInterface(id, reinterpret_cast<void**>(own.GetAddressOf())));
        EXPECT_EQ(own->GetTypeInfo(0, 0, description.GetAddressOf()), S_OK);
        EXPECT_EQ(Require<ISupportErrorInfo>(own.Get())->InterfaceSupportsErrorInfo(id), S_OK);
        // Closing ends the round, so that the next DLL starts with a page of its own.
        window.Close();
    }
}

TEST_F(Binding, TheControlAnswersWhatContainersAskOfIt)
{
    const PageWindow window(dtm->progId);
    IOleObject* control = window.Control();
    // A container may ask for these interfaces by their ids, so each query must succeed by itself,
    // base interfaces such as IPersist included.
    for (const IID& id : {IID_IViewObjectEx, IID_IViewObject2, IID_IViewObject, IID_IOleInPlaceObjectWindowless,
                          IID_IOleInPlaceObject, IID_IOleWindow, IID_IOleInPlaceActiveObject, IID_IOleControl,
                          IID_IPersistStreamInit, IID_IPersist, IID_ISpecifyPropertyPages, IID_IQuickActivate,
                          IID_IPersistStorage, IID_IDataObject, IID_IProvideClassInfo, IID_IProvideClassInfo2}) {
        com::Ptr<IUnknown> found;
        EXPECT_EQ(control->QueryInterface(id, reinterpret_cast<void**>(found.GetAddressOf())), S_OK)
            << testing::PrintToString(com::ToString(id));
    }
    // Scripts that use plain IDispatch must reach the page's own methods, so both queries have to
    // give the same pointer.
    EXPECT_EQ(Require<IDispatch>(control).Get(), Require<IDtmActiveXControl>(control).Get());
    // S_FALSE means that the interface is known but gives no error objects.
    EXPECT_EQ(Require<ISupportErrorInfo>(control)->InterfaceSupportsErrorInfo(__uuidof(IUpdateUI)), S_FALSE);

    com::Ptr<ITypeInfo> description;
    com::Bstr className;
    Succeed(Require<IProvideClassInfo>(control)->GetClassInfo(description.GetAddressOf()));
    Succeed(description->GetDocumentation(MEMBERID_NIL, className.Put(), nullptr, nullptr, nullptr));
    EXPECT_EQ(com::ToString(className), L"ParameterView");

    // The natural extent is the dialog's, in hundredths of a millimetre at 96 dots per inch.
    RECT dialog = {0, 0, 186, 95};
    // Turns 186 by 95 dialog units into pixels, using the font of this very window, so the
    // expected size follows the font.
    MapDialogRect(window.ControlWindow(), &dialog);
    SIZEL extent{};
    Succeed(control->GetExtent(DVASPECT_CONTENT, &extent));
    // An inch has 2540 hundredths of a millimetre, so an extent of 2540 gives 96 pixels. One pixel
    // of difference is allowed for rounding.
    EXPECT_NEAR(extent.cx * 96 / 2540.0, dialog.right, 1);
    EXPECT_NEAR(extent.cy * 96 / 2540.0, dialog.bottom, 1);

    // Asks for a picture of the control as a metafile, the form in which a container can keep it.
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM picture{};
    Succeed(Require<IDataObject>(control)->GetData(&format, &picture));
    EXPECT_EQ(GetObjectType(static_cast<METAFILEPICT*>(GlobalLock(picture.hMetaFilePict))->hMF), DWORD{OBJ_METAFILE});
    // The memory is unlocked before the medium is released. Releasing it is up to the caller of
    // GetData, and frees the metafile too.
    GlobalUnlock(picture.hMetaFilePict);
    ReleaseStgMedium(&picture);
}

} // namespace
} // namespace testbench
