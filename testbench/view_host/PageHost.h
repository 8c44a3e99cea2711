#pragma once

#include "testbench/frame/Frame.h"
#include "testbench/view_host/PageWindow.h"

#include <map>
#include <memory>

namespace testbench {

// The part of a frame that shows the pages of its DTMs, and opens and closes them when a DTM asks.
// The windows last as long as the host, closed or not. Destroy it before the DTMs.
class PageHost {
public:
    explicit PageHost(Frame& frame, Container container = Container::Own);
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;
    ~PageHost();

    // Shows the control that the DTM names for the function. Throws when either of them refuses.
    PageWindow& Open(IUnknown* dtm, const std::wstring& functionCall);
    size_t OpenCount() const;

private:
    bool OpenRequested(const std::wstring& systemTag, const std::wstring& functionCall);
    bool CloseRequested(const std::wstring& invokeId);

    Frame& m_frame;
    Container m_container;
    std::map<std::wstring, std::unique_ptr<PageWindow>> m_pages; // by invoke id
};

} // namespace testbench
