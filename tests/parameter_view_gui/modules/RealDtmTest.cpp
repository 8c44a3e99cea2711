/*
 * Drives the parameter pages of four DTMs through their real windows and judges them by what they
 * show and by the bytes each DTM saves. A test starts a DTM, opens its page through the host and
 * then types and clicks in the window held in `page`, which Open and Remake renew. Much of the
 * page's work arrives as window messages, so tests pump them before they look at a result.
 * Comparing two saves tells whether an edit reached the stored data, without knowing the format of
 * the bytes.
 */
#include "testbench/child/ChildDtm.h"
#include "testbench/parent/ScriptedParent.h"
#include "testbench/plant/Plant.h"
#include "tests/parameter_view_gui/modules/PageFixture.h"
#include "tests/support/system/LeftoverCheck.h"

namespace testbench {
namespace {

// One row of test parameters. The labels are what the tests find the fields by, so they must match
// the text on the page. For Halvex both labels name the same field, so there the invalid value
// overwrites the address itself.
struct Product {
    std::wstring name;
    const wchar_t* progId;
    // An address on its page.
    const wchar_t *label, *initial, *typed;
    // A field that can be given a value which the DTM must not store.
    const wchar_t *checkedLabel, *invalid;
};

// GoogleTest finds this by its name and parameter types, and PrintToStringParamName turns the
// output into the test's name. A product's name must therefore be unique and made of letters and
// digits. Copying it character by character into a narrow string suits ASCII names.
void PrintTo(const Product& product, std::ostream* stream)
{
    *stream << std::string(product.name.begin(), product.name.end());
}

const Product Products[] = {
    {L"Ketlar", prog_id::Ketlar, L"Device IP Address", L"192.168.15.2", L"127.0.20.9", L"Port", L"70000"},
    {L"Ostrin", prog_id::Ostrin, L"Device IP Address B", L"192.168.15.3", L"127.0.20.9", L"Port", L"70000"},
    {L"Brunmak", prog_id::Brunmak, L"Controller IP Address", L"192.168.15.1", L"127.0.20.9", L"Port", L"70000"},
    {L"Halvex", prog_id::Halvex, L"Address", L"0", L"42", L"Address", L"126"},
};

// The page of a shipped DTM, from the frame's request to the stored project.
class RealDtm : public testing::TestWithParam<Product> {
protected:
    PageWindow& Open(const Dtm& owner)
    {
        PageWindow& opened = host.Open(owner.As<IDtm>().Get(), FunctionCallDocument(ParameterViewFunction));
        page = opened.ControlWindow();
        // Handles what opening the page has queued, so that callers find the fields filled.
        PumpPending();
        return opened;
    }

    HWND Address() const { return user::Field(page, product.label); }
    // Text and icon as one pair, so that a single comparison covers both.
    std::pair<std::wstring, int> Shown(const wchar_t* label) const
    {
        return {win::GetText(user::Field(page, label)), user::StateIconNumber(page, label)};
    }

    // Takes the page's window away and makes it anew, as a frame that docks it elsewhere.
    void Remake(PageWindow& window, FrameWindow state)
    {
        // Named, so that it lives to the end of the method and covers both the deactivation and
        // the new showing.
        const FrameWindowIn frameWindow(window.Hwnd(), state);
        Succeed(Require<IOleInPlaceObject>(window.Control())->InPlaceDeactivate());
        Succeed(window.Control()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr));
        // The old handle belongs to the window just taken away, so fields must be looked up below
        // the new one.
        page = window.ControlWindow();
        PumpPending();
    }

    void ClickAndWaitForClose(const wchar_t* button)
    {
        user::Click(user::Button(page, button));
        // A failed ASSERT leaves this method but not the test that called it.
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(page); }));
    }

    // Must stay the first member, as those below are initialised from it.
    const Product& product = GetParam();
    // Members are destroyed in reverse order, so this one outlives the frame, the DTM and the
    // host.
    LeftoverCheck leftovers{{product.name + L".dll", product.name + L"GUI.dll"}};
    Frame frame;
    Dtm dtm{frame, product.progId};
    PageHost host{frame};
    HWND page = nullptr;
};

// With the empty prefix a test is called, for example,
// RealDtm.ApplyStoresAValidValueAndNeverAnInvalidOne/Ketlar.
INSTANTIATE_TEST_SUITE_P(, RealDtm, testing::ValuesIn(Products), testing::PrintToStringParamName());

TEST_P(RealDtm, CancelDropsATypedAddressAndOkStoresItInTheProject)
{
    dtm.StartNew();
    const Bytes untouched = dtm.Save();
    Open(dtm);
    EXPECT_EQ(win::GetText(Address()), product.initial);
    user::Overwrite(Address(), product.typed);
    // Leaves the field first, so Cancel has to drop an edit that is already committed. Before OK
    // below there is no Tab, so there the text is still in the focused field when the button is
    // clicked.
    user::Press(VK_TAB);
    ClickAndWaitForClose(L"Cancel");
    EXPECT_EQ(dtm.Save(), untouched);

    Open(dtm);
    EXPECT_EQ(win::GetText(Address()), product.initial);
    user::Overwrite(Address(), product.typed);
    ClickAndWaitForClose(L"OK");
    EXPECT_GT(frame.Count(Call::SaveRequest), 0U);

    // A second instance that gets nothing but the saved bytes proves that the address is in the
    // project and not just in the memory of the first.
    Dtm loaded(frame, product.progId);
    loaded.StartFrom(dtm.Save());
    Open(loaded);
    EXPECT_EQ(win::GetText(Address()), product.typed);
    loaded.Close();
    EXPECT_TRUE(PumpUntil([&] { return host.OpenCount() == 0; }));
}

// The frame may refuse to close the page, or put the close off while it asks its user. Meanwhile and afterwards the
// page shows what the DTM holds, and what is typed then is what Apply stores.
TEST_P(RealDtm, APageLeftOpenByTheFrameAfterCancelShowsWhatTheDtmHolds)
{
    const std::pair<std::wstring, int> stored(product.initial, NormalIcon);
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "put off");
        Dtm fresh(frame, product.progId);
        fresh.StartNew();
        const Bytes untouched = fresh.Save();
        PageWindow& window = Open(fresh);
        user::Overwrite(Address(), product.typed);
        user::Press(VK_TAB);
        // Without a modified field to begin with, finding the stored value later would prove
        // nothing.
        ASSERT_EQ(Shown(product.label), std::pair(std::wstring(product.typed), ModifiedIcon));

        std::pair<std::wstring, int> shownWhileAsked;
        frame.ClearCalls();
        // Runs while the frame is still being asked, and pumps so that the page can refresh before
        // it is read. If the request never came, the pair would keep its empty text and differ
        // from the stored one.
        frame.OnCall(Call::CloseActiveXControlRequest, [&](const FrameCall&) {
            PumpFor(std::chrono::milliseconds(100));
            shownWhileAsked = Shown(product.label);
        });
        if (refused)
            frame.Refuse(Call::CloseActiveXControlRequest);
        user::Click(user::Button(page, L"Cancel"));
        ASSERT_TRUE(frame.WaitFor(Call::CloseActiveXControlRequest));
        frame.Behave();
        EXPECT_EQ(shownWhileAsked, stored);
        // A close that was put off still happens, so this round ends once the window is gone. What
        // follows needs the page that a refusal leaves open.
        if (!refused) {
            EXPECT_TRUE(PumpUntil([&] { return !window.IsOpen(); }));
            continue;
        }

        PumpPending();
        ASSERT_TRUE(window.IsOpen());
        EXPECT_EQ(Shown(product.label), stored);
        EXPECT_EQ(fresh.Save(), untouched);
        user::Overwrite(Address(), product.typed);
        user::Click(user::Button(page, L"Apply"));
        EXPECT_EQ(Shown(product.label), std::pair(std::wstring(product.typed), NormalIcon));
        EXPECT_NE(fresh.Save(), untouched);
        window.Close();
    }
}

TEST_P(RealDtm, ApplyStoresAValidValueAndNeverAnInvalidOne)
{
    dtm.StartNew();
    const Bytes untouched = dtm.Save();
    const PageWindow& window = Open(dtm);
    user::Overwrite(Address(), product.typed);
    user::Click(user::Button(page, L"Apply"));
    // The baseline for the second half: an OK with an invalid field must leave the data exactly as
    // Apply stored them, not as they were at the start.
    const Bytes applied = dtm.Save();
    EXPECT_NE(applied, untouched);

    user::Overwrite(user::Field(page, product.checkedLabel), product.invalid);
    user::Press(VK_TAB);
    EXPECT_EQ(user::StateIconNumber(page, product.checkedLabel), ErrorIcon);
    user::Click(user::Button(page, L"OK"));
    // That a window stays open cannot be waited for, so this gives a wrong close time to happen.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(dtm.Save(), applied);
}

// A frame that docks the page elsewhere deactivates it and shows it again, and the page gets a new window. Meanwhile
// the frame may have disabled its own window for a dialog of its own, or the user may have minimised it.
TEST_P(RealDtm, AWindowMadeAnewShowsWhatWasTypedAndApplyStoresIt)
{
    dtm.StartNew();
    PageWindow& window = Open(dtm);
    for (const FrameWindow state : FrameWindows) {
        SCOPED_TRACE(testing::PrintToString(state));
        // Picks the text that the field does not show, so each round makes a real change. The
        // first round types the product's typed text, the second its initial one, the third the
        // typed one again. The check after the loop expects the typed text, so the number of frame
        // states must be odd.
        const wchar_t* typed = win::GetText(Address()) == product.typed ? product.initial : product.typed;
        user::Overwrite(Address(), typed);
        Remake(window, state);
        EXPECT_EQ(win::GetText(Address()), typed);
    }
    EXPECT_EQ(Shown(product.label), std::pair(std::wstring(product.typed), ModifiedIcon));
    user::Click(user::Button(page, L"Apply"));
    window.Close();

    Open(dtm);
    EXPECT_EQ(Shown(product.label), std::pair(std::wstring(product.typed), NormalIcon));
}

// The DTM gets an invalid text from the field as when the user leaves it, and the window made anew shows the same.
TEST_P(RealDtm, AnInvalidTextInTheFocusedFieldOfAWindowMadeAnewIsSentAsWhenTheUserLeavesIt)
{
    // Plays the scenario on a DTM of its own, so no round sees what another left, and returns the
    // field's text and icon with the data set.
    const auto leave = [&](FrameWindow state, bool byTheUser) {
        Dtm fresh(frame, product.progId);
        fresh.StartNew();
        PageWindow& window = Open(fresh);
        user::Overwrite(user::Field(page, product.checkedLabel), product.invalid);
        // Without the Tab the text is still in the focused field when the window goes, so remaking
        // the window has to send it.
        if (byTheUser)
            user::Press(VK_TAB);
        Remake(window, state);
        const auto left = std::pair(Shown(product.checkedLabel), fresh.Item(L"CompleteDataSet"));
        window.Close();
        return left;
    };
    const auto leftByTheUser = leave(FrameWindow::Enabled, true);
    for (const FrameWindow state : FrameWindows) {
        SCOPED_TRACE(testing::PrintToString(state));
        EXPECT_EQ(leave(state, false), leftByTheUser);
    }
}

TEST_P(RealDtm, AnObserverAndALockedDataSetGetAReadOnlyPage)
{
    dtm.StartNew(UserLevel::Observer);
    PageWindow& observed = Open(dtm);
    EXPECT_FALSE(user::CanEdit(Address()));
    observed.Close();

    Dtm locked(frame, product.progId);
    locked.StartNew();
    // Set after the observer's part is done, because both DTMs share this frame, and before the
    // page opens.
    frame.Refuse(Call::LockDataSet);
    PageWindow& window = Open(locked);
    EXPECT_FALSE(user::CanEdit(Address()));
    window.Close();
}

TEST_P(RealDtm, TheStatusBarFollowsTheDtmOnlineAndBack)
{
    Controller controller;
    controller.AddRedundantHeads(HeadA, HeadB).Plug(0, 0);
    const auto parent = com::Make<ScriptedParent>();
    parent->Head().Plug(0, 0);
    dtm.StartNew();
    // Compares pointers, not text, which works because the table takes its progId from the same
    // constants. Halvex goes below the scripted parent, the others are linked to the controller.
    product.progId == prog_id::Halvex ? LinkBelow(dtm, parent.Get(), 1) : Link(dtm, controller);
    ChildDtm child(frame, dtm.Channel(1),
                   {.protocol = product.progId == prog_id::Brunmak ? Protocol::Profibus : Protocol::Hart});

    PageWindow& window = Open(dtm);
    // Remembered instead of spelled out, so the test asks for a return to the same text, whatever
    // a product calls it.
    const std::wstring offline = user::StatusText(page, 0);
    EXPECT_NE(offline, L"Connected");
    ASSERT_TRUE(child.Connect().Ok());
    EXPECT_TRUE(PumpUntil([&] { return user::StatusText(page, 0) == L"Connected"; }));
    ASSERT_TRUE(child.Disconnect().Ok());
    EXPECT_TRUE(PumpUntil([&] { return user::StatusText(page, 0) == offline; }));
    window.Close();
}

} // namespace
} // namespace testbench
