/*
 * Closes, remakes and abandons pages at awkward moments and then measures what is left:
 * references, windows, GDI objects, locks and whether the DLL can be unloaded. Two of the tests
 * strike inside a call to the DTM. They repeat one scenario with a fresh DTM, striking one call
 * later in each round, until a round ends without having reached its call. That last round doubles
 * as the undisturbed run.
 */
#include "testbench/frame/ApartmentThread.h"
#include "testbench/resources/ResourceCounts.h"
#include "tests/parameter_view_gui/modules/PageFixture.h"
#include "tests/support/Watchdog.h"
#include "tests/support/system/LeftoverCheck.h"

namespace testbench {
namespace {

using Lifetime = PageFixture;

constexpr wchar_t DllName[] = L"HalvexGUI.dll";

// Runs in both orders, so that once the later page closes first and once the earlier one.
TEST_F(Lifetime, EitherOfTwoPagesKeepsItsTextsIconsKeysAndTooltipsWhenTheOtherCloses)
{
    for (const size_t survivor : {0, 1}) {
        SCOPED_TRACE(survivor);
        const std::array dtms = {MakeDtm(ProfibusHeadPage()), MakeDtm(ProfibusHeadPage())};
        // Only the survivor's DTM has this text, so a tooltip built from the other's texts would
        // show. With the limits filled in it reads 0 to 125, and the 126 typed below is just
        // beyond them.
        dtms[survivor]->texts[L"UI_TEXT_20"] = L"Nur {min} bis {max}";
        const std::array windows = {&Open(dtms[0]), &Open(dtms[1])};
        windows[1 - survivor]->Close();
        PageWindow(dtm->progId).Close(); // never initialised, so it has nothing of the others to give back

        // Open left page at the second window, which in the first round is the one that has been
        // closed.
        page = windows[survivor]->ControlWindow();
        user::Overwrite(Field(L"Address"), L"126");
        user::Press(VK_TAB);
        EXPECT_EQ(GetFocus(), Field(L"Device Id"));
        EXPECT_EQ(user::StateIconNumber(page, L"Address"), ErrorIcon);
        EXPECT_EQ(TooltipAt(user::StateIcon(page, L"Address"), {8, 8}), L"Nur 0 bis 125");
        windows[survivor]->Close();
    }
    EXPECT_TRUE(CanUnload(DllName));
}

TEST_F(Lifetime, APageOnASecondThreadHasItsOwnKeyboardHandling)
{
    Open();
    // The lambda captures nothing: the DTM, the window and the lookups belong to the second
    // thread, as windows and focus do in Windows. The first page stays open meanwhile, and its own
    // Tab handling is tried afterwards.
    ApartmentThread().Run([] {
        const auto other = com::Make<ScriptedDtm>(ProfibusHeadPage());
        PageWindow window(other->progId);
        window.Init(L"id", FunctionCallDocument(1), Unknown(other));
        user::Click(user::Field(window.Hwnd(), L"Tag"));
        user::Press(VK_TAB);
        EXPECT_EQ(GetFocus(), user::Field(window.Hwnd(), L"Address"));
    });
    user::Click(Field(L"Tag"));
    user::Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Field(L"Address"));
}

TEST_F(Lifetime, OpeningAndClosingLeaksNothingAndTheDllUnloads)
{
    Watchdog::Allow(std::chrono::minutes(5));
    dtm->contents = ShowcasePage();
    const auto visit = [&] {
        PageWindow& window = Open();
        // The multiply key opens the whole tree below the selected entry, and the Downs then walk
        // through it, so that further views are built and discarded.
        for (const WORD key : {VK_MULTIPLY, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN})
            user::Press(key);
        window.Close();
        // Messages still queued after closing are handled here, before anything is counted.
        PumpPending();
    };
    visit(); // fills the system's caches
    const ULONG references = ReferenceCount(*Unknown(dtm));
    const size_t windows = CountTopLevelWindows();
    const size_t objects = CountGdiObjects();
    // Proves that the counter notices a single new object; otherwise equal counts at the end would
    // mean nothing. The brush is deleted before the rounds, or it would itself be counted as a
    // leak.
    const HBRUSH probe = CreateSolidBrush(0);
    ASSERT_GT(CountGdiObjects(), objects);
    DeleteObject(probe);

    // Something lost once per visit adds up to five here.
    for (int round = 0; round < 5; ++round)
        visit();
    EXPECT_EQ(ReferenceCount(*Unknown(dtm)), references);
    EXPECT_EQ(CountTopLevelWindows(), windows);
    EXPECT_EQ(CountGdiObjects(), objects);

    // A hook or window class that was left behind would now point into nothing.
    CoFreeUnusedLibrariesEx(0, 0);
    EXPECT_EQ(GetModuleHandleW(DllName), nullptr);
    // Gives the pump at least one message to fetch, so that a message hook would really be run
    // with the DLL gone.
    PostMessageW(nullptr, WM_NULL, 0, 0);
    PumpPending();
    // The DLL is loaded afresh and must be able to set itself up a second time.
    visit();
}

// As a frame does that docks the page elsewhere while the page waits for the DTM.
TEST_F(Lifetime, AWindowMadeAnewInsideAnyCallToTheDtmIsBuiltOnceFromWhatTheDtmHolds)
{
    Watchdog::Allow(std::chrono::minutes(5));
    const auto count = [&](const std::wstring& call) { return std::ranges::count(dtm->calls, call); };
    // In round 1 the window is remade when calls has one entry, in round 2 when it has two, and so
    // on.
    for (size_t remadeAt = 1;; ++remadeAt) {
        SCOPED_TRACE(remadeAt);
        dtm = MakeDtm(ProfibusHeadPage());
        bool remade = false;
        PageWindow window(dtm->progId);
        const com::Ptr<IOleObject> control = window.Control(); // also while the window closes it
        dtm->onCall = [&](const std::wstring&) {
            // Equality lets the calls that follow pass, including those made while the new window
            // is being built.
            if (dtm->calls.size() == remadeAt) {
                remade = true;
                Succeed(Require<IOleInPlaceObject>(control.Get())->InPlaceDeactivate());
                Succeed(control->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
            }
            return S_OK;
        };
        EXPECT_TRUE(window.Init(L"id", FunctionCallDocument(1), Unknown(dtm)));
        page = window.ControlWindow();
        user::Overwrite(Field(L"Address"), L"9");
        user::Press(VK_TAB);

        // The window may have been remade since Init, in which case the earlier handle is dead.
        page = window.ControlWindow();
        // Whether the 9 survives depends on the moment. Once it was sent, the new window gets it
        // back from the DTM; if the old window went before that, the DTM's 5 must show.
        const bool sent = dtm->pending.contains(L"deviceAddress");
        EXPECT_EQ(win::GetText(Field(L"Address")), sent ? L"9" : L"5");
        // Cancel, OK and Apply. A page built twice into one window would have more.
        EXPECT_EQ(user::FindAll(page, WC_BUTTONW).size(), 3U);
        EXPECT_EQ(count(L"GetItem LayoutDescription"), 1);
        EXPECT_EQ(count(L"RegisterActiveXControl HalvexDTMGUI.ParameterView id"), 1);
        EXPECT_TRUE(user::CanEdit(Field(L"Address")));
        window.Close();
        EXPECT_EQ(dtm->lockCount, 0);
        // This round made fewer calls than remadeAt, even counting those of Close, so no later
        // call is left to try.
        if (!remade)
            break;
    }
    EXPECT_TRUE(CanUnload(DllName));
}

enum class Ending { Close, DropEveryReference, DestroyTheWindow };

// The names are picked by the enumerator's value and must keep the order of Ending.
void PrintTo(Ending ending, std::ostream* stream)
{
    *stream << std::array{"Close", "DropEveryReference", "DestroyTheWindow"}[static_cast<int>(ending)];
}

// Work takes a page through its life while a handler in onCall may run End in the middle of a
// step, so the page can vanish beneath the code that is calling the DTM.
class SuddenEnd : public PageFixture, public testing::WithParamInterface<Ending> {
protected:
    // Reaches the DTM from a COM call, a key, a change of focus, a change of text and a click. Stops with the page.
    void Work(PageWindow& window)
    {
        const std::function<void()> steps[] = {
            [&] { window.Init(L"id", FunctionCallDocument(1), Unknown(dtm)); },
            [&] { dtm->Notify(StatusNotification, L"<DTMInfo state='Online' isCommunicating='1'/>"); },
            [&] { dtm->Notify(DataSetNotification, L""); },
            [&] { user::Overwrite(Field(L"Level"), L"x"); },
            [&] { user::Press(VK_RETURN); },
            [&] { user::Overwrite(Field(L"Level"), L"1"); },
            [&] { user::Press(VK_TAB); },
            [&] { user::Type(L"9"); },
            [&] { user::Click(Button(L"OK")); },
        };
        // Read before the first step, because the loop runs even Init only while this window
        // exists.
        page = window.ControlWindow();
        for (const auto& step : steps) {
            if (IsWindow(page))
                step();
        }
    }

    void End(PageWindow& window)
    {
        switch (GetParam()) {
        case Ending::Close: window.Close(); break;
        case Ending::DestroyTheWindow: window.Destroy(); break;
        case Ending::DropEveryReference:
            window.Drop();
            // The DTM holds references to its pages as well. The exchange empties the list first
            // and releases them afterwards, so whatever the release sets off finds no page in it.
            std::exchange(dtm->pages, {});
            break;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Page, SuddenEnd,
                         testing::Values(Ending::Close, Ending::DropEveryReference, Ending::DestroyTheWindow),
                         testing::PrintToStringParamName());

TEST_P(SuddenEnd, InsideAnyCallToTheDtmLeavesNothingBehind)
{
    Watchdog::Allow(std::chrono::minutes(5));
    const PageContents contents = {
        L"<L><NavigationArea><Entry assignedApplicationViewId='1'/></NavigationArea><ApplicationArea>"
        L"<GenericView viewId='1' layoutManager='SingleColumnLayout'><FdtTextControl label='Level' tag='level'/>"
        L"<FdtIPAddressControl label='Host' tag='host'/></GenericView></ApplicationArea></L>",
        L"<ViewData><ControlData tag='level' value='5'><Validator type='numericRange'/></ControlData>"
        L"<ControlData tag='host' value='127.0.0.1'/></ViewData>"};
    // The handler stays in place during Close too, so the page is also ended while it is already
    // closing.
    for (size_t fatalCall = 1;; ++fatalCall) {
        SCOPED_TRACE(fatalCall);
        dtm = MakeDtm(contents);
        bool ended = false;
        {
            PageWindow window(dtm->progId);
            dtm->onCall = [&](const std::wstring&) {
                if (dtm->calls.size() == fatalCall) {
                    ended = true;
                    End(window);
                }
                return S_OK;
            };
            Work(window);
            // Also ends a page that outlived Work. The handler is removed last, but before the
            // block ends, because it refers to the window.
            window.Close();
            std::exchange(dtm->pages, {});
            dtm->onCall = nullptr;
        }
        ASSERT_FALSE(!CanUnload(DllName));
        EXPECT_EQ(dtm->lockCount, 0);
        // The one reference left is the fixture's own dtm.
        EXPECT_EQ(ReferenceCount(*Unknown(dtm)), 1U);
        if (!ended)
            break;
    }
    // dtm is now that of the last round, in which nothing interfered. The stored values show that
    // the steps really get as far as applying: x was replaced by 1, and the host was sent too.
    EXPECT_THAT(dtm->stored, testing::ElementsAre(testing::Key(L"host"), testing::Pair(L"level", L"1")));
}

} // namespace
} // namespace testbench
