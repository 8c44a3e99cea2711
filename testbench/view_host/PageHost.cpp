/*
 * Opens a page for a DTM's function, either directly through Open or when the frame passes on a
 * DTM's request, and closes it by its invoke id. Closed pages stay in the map, so an id keeps
 * meaning the same page.
 */
#include "testbench/view_host/PageHost.h"

#include "testbench/frame/ComCalls.h"

#include <algorithm>
#include <stdexcept>

namespace testbench {

PageHost::PageHost(Frame& frame, Container container) : m_frame(frame), m_container(container)
{
    m_frame.SetViewHost(
        {std::bind_front(&PageHost::OpenRequested, this), std::bind_front(&PageHost::CloseRequested, this)});
}

PageHost::~PageHost()
{
    // The callbacks are bound to this object's bare pointer, so the frame must let go of them
    // before it dies.
    m_frame.SetViewHost({});
}

PageWindow& PageHost::Open(IUnknown* dtm, const std::wstring& functionCall)
{
    const std::wstring progId = AskText(dtm, &IDtmActiveXInformation::GetActiveXProgId, functionCall);
    // No entry is erased, so the size yields a fresh id: after page-1 comes page-2, even when
    // page-1 is already closed.
    const std::wstring invokeId = L"page-" + std::to_wstring(m_pages.size() + 1);
    PageWindow& page = *m_pages.emplace(invokeId, std::make_unique<PageWindow>(progId, m_container)).first->second;
    if (!page.Init(invokeId, functionCall, dtm)) {
        page.Close();
        throw std::runtime_error("the page refused IDtmActiveXControl::Init");
    }
    return page;
}

size_t PageHost::OpenCount() const
{
    return std::ranges::count_if(m_pages, [](const auto& page) { return page.second->IsOpen(); });
}

bool PageHost::OpenRequested(const std::wstring& systemTag, const std::wstring& functionCall)
{
    const com::Ptr<IDtm> dtm = m_frame.Project().Lend(systemTag);
    m_frame.Project().TakeBack(systemTag);
    // Open reports a refusal by throwing; the DTM that asked gets false instead.
    return SUCCEEDED(com::Guard([&] { Open(dtm.Get(), functionCall); }));
}

bool PageHost::CloseRequested(const std::wstring& invokeId)
{
    const auto page = m_pages.find(invokeId);
    // False means an id that was never given out; a page closed earlier is still found and gives
    // true.
    if (page == m_pages.end())
        return false;
    page->second->Close();
    return true;
}

} // namespace testbench
