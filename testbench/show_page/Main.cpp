// Shows a page of a scripted DTM until it is closed: show_page [showcase|profibus|profinet|master]

#include "testbench/frame/ComCalls.h"
#include "testbench/scripted_dtm/ScriptedDtm.h"
#include "testbench/view_host/PageHost.h"

#include <iostream>

namespace testbench {
namespace {

const std::map<std::string, PageContents (*)()> Pages = {
    {"showcase", ShowcasePage},
    {"profibus", ProfibusHeadPage},
    {"profinet", ProfinetHeadPage},
    {"master", ProfibusMasterPage},
};

// The locals are destroyed in reverse, so the host goes before the DTM and the frame outlives
// both. Environment comes before Open, because without a frame the DTM would drop a page's request
// to close.
void Show(const PageContents& contents)
{
    Frame frame;
    const auto dtm = com::Make<ScriptedDtm>(contents);
    IDtm* object = dtm.Get();
    Ask(object, &IDtm::Environment, L"scripted", frame.Container());

    PageHost host(frame);
    host.Open(object, FunctionCallDocument(1));
    // Reaches just the pages that have registered by now; with none it does nothing and returns
    // S_OK.
    dtm->Notify(1, L"<DTMInfo state='Online' dataSetState='validModified' isCommunicating='1' modifiedInDevice='1'/>");
    // A false answer means that a page is still open, so pumping starts again.
    while (!PumpUntil([&] { return host.OpenCount() == 0; })) {
    }
}

} // namespace
} // namespace testbench

int main(int count, char** arguments)
{
    const auto page = testbench::Pages.find(count > 1 ? arguments[1] : "showcase");
    if (page == testbench::Pages.end()) {
        std::cerr << "usage: show_page [showcase|profibus|profinet|master]\n";
        return EXIT_FAILURE;
    }
    try {
        testbench::Show(page->second());
    } catch (const std::exception& error) {
        std::cerr << "show_page: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
