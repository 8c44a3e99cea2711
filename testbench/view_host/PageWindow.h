#pragma once

#include "platform/window/Window.h"
#include "testbench/view_host/ControlSite.h"

namespace testbench {

// Whose code hosts the control: ours, or that of the system's atl.dll.
enum class Container { Own, System };

// A top-level window that shows a DTM's ActiveX control as a frame would. It may be closed from inside the control.
class PageWindow final : public win::Window {
public:
    static constexpr SIZE DefaultSize = {760, 520};

    // Creates the control and activates it in place.
    explicit PageWindow(const std::wstring& progId, Container container = Container::Own);
    ~PageWindow() override;

    // The control's own answer.
    bool Init(const std::wstring& invokeId, const std::wstring& functionCall, IUnknown* dtm);
    void Resize(SIZE client);

    // As a frame should: PrepareToRelease, then the OLE farewell, then the window.
    void Close();
    // As a careless frame does: only lets go of the control.
    void Drop();
    bool IsOpen() const { return m_control.Get() != nullptr; }

    IOleObject* Control() const { return m_control.Get(); }
    HWND ControlWindow() const;
    const ControlSite& Site() const { return *m_site.Get(); }

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;

    com::Ptr<ControlSite> m_site; // only in our own container
    com::Ptr<IOleObject> m_control;
};

} // namespace testbench
