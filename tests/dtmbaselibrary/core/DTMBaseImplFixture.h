/*
 * Puts a CDTMBaseImpl into a test frame and acts as its callback and as the receiver of its
 * decoupled messages. The constructor creates the decoupler before Initialize, which takes it,
 * then sets tag, container and state, and finally clears the recorded calls so that a test sees
 * only those it causes. A test then triggers the DTM and reads what the frame received through
 * Heard or directly from the frame.
 */
#pragma once

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "testbench/frame/Frame.h"
#include "tests/dtmbaselibrary/core/RecordingControl.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

// A configured DTM with the tag "Tag" and the system tag "S", in a frame that offers every interface.
class DTMBaseImplFixture : public testing::Test, public IDTMBaseCallback, public IDecoupledMessages {
protected:
    using Call = testbench::Call;
    using Texts = std::vector<std::wstring>;

    DTMBaseImplFixture()
    {
        decoupler.Create(*this);
        dtm->Initialize(*this, nullptr, decoupler);
        dtm->SetSystemTag(L"S");
        dtm->SetContainer(frame.Container());
        Enter(DtmState::Configured);
        frame.ClearCalls();
    }

    // Terminates the DTM while the fixture, which is its callback, and the members are still
    // alive.
    ~DTMBaseImplFixture() override { dtm->Terminate(); }

    std::wstring Callback_GetTag() const override { return tag; }
    void OnDecoupledMessage(UINT, const std::wstring& text) override { postedCloseRequests.push_back(text); }
    void OnDecouplerDestroyed() override {}

    void Enter(DtmState state) { dtm->SetState(state, Transition::Forced, {}); }

    com::Ptr<RecordingControl> OpenView(const std::wstring& name = L"View")
    {
        auto view = com::Make<RecordingControl>();
        // The one name serves as both arguments. What the frame has recorded so far is dropped
        // afterwards, so open a view before causing the calls to be checked.
        dtm->GetUIManager().RegisterControl(name, name, view.Get());
        frame.ClearCalls();
        return view;
    }

    // The arguments of each such call since the last look.
    std::vector<Texts> Heard(Call call)
    {
        std::vector<Texts> heard;
        for (const testbench::FrameCall& received : frame.Calls(call))
            heard.push_back(received.arguments);
        // Clears calls of every kind, not just the requested one. To check two kinds after one
        // action, use frame.Calls for the first.
        frame.ClearCalls();
        return heard;
    }

    static CDeviceType HeadType()
    {
        return CDeviceType(L"<fdt:DtmDeviceType xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
                           L"<fdt:VersionInformation name='Head'/></fdt:DtmDeviceType>");
    }

    testbench::Frame frame;
    std::wstring tag = L"Tag";
    Texts postedCloseRequests;
    CMessageDecoupler decoupler;
    std::shared_ptr<CDTMBaseImpl> dtm = std::make_shared<CDTMBaseImpl>();
};
