/*
 * Puts the interfaces a container expects of a control on one object, and answers right here the
 * calls that a control without saved state has no use for. The rest falls into identity and
 * connections, activation and the window, and view and picture; these share the site, the extents
 * and the activation state. A derived class calls UseDialog in its constructor. The container then
 * sets the site, activates through DoVerb, and ends with InPlaceDeactivate or Close.
 */
#pragma once

#include "platform/com/Server.h"
#include "platform/window/Window.h"

#include <ocidl.h>

namespace ole {

// The registry entries that mark a server's class as a control; see com::Server::classEntries.
std::vector<com::RegistryEntry> ControlEntries(int toolboxBitmapId);

// An entry of an interface list: makes the server's class an ActiveX control with no properties and no events.
// Its window, a dialog, exists while it is in-place active. The object must call Shutdown from its FinalRelease.
class Control : public IViewObjectEx,
                public IOleInPlaceObjectWindowless,
                public IOleInPlaceActiveObject,
                public IOleControl,
                public IOleObject,
                public IPersistStreamInit,
                public IPersistStorage,
                public ISupportErrorInfo,
                public ISpecifyPropertyPages,
                public IQuickActivate,
                public IDataObject,
                public IProvideClassInfo2,
                protected win::Window {
public:
    // Goes to the registry through ControlEntries and to callers through GetMiscStatus and
    // QuickActivate, so a change here reaches the registry only when the server is registered
    // again. OLEMISC_SETCLIENTSITEFIRST asks for the site before anything is loaded, and
    // OLEMISC_ACTIVATEWHENVISIBLE for activation whenever the control is shown.
    static constexpr DWORD MiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                        OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

    // Null when no base answers to the id. No reference is added to the pointer, so whoever hands
    // it out must add one.
    IUnknown* InterfaceFor(const IID& id);

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Deactivates first, then tells the advise sinks. The save option is ignored, as there is
    // nothing to save.
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override { return NotImplemented(moniker); }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override { return NotImplemented(data); }
    STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* classId) override { return GetClassID(classId); }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* name) override;
    // Stores the size only; the window follows SetObjectRects.
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* extent) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* extent) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** connections) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObjectWindowless
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(const RECT* position, const RECT* clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    // S_FALSE says not handled. The control has a window of its own, whose messages come through
    // OnMessage.
    STDMETHODIMP OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }
    STDMETHODIMP GetDropTarget(IDropTarget** target) override { return NotImplemented(target); }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    // Losing the document window ends the UI-active state, while the control's window stays in
    // place.
    STDMETHODIMP OnDocWindowActivate(BOOL active) override { return active ? S_OK : UIDeactivate(); }
    STDMETHODIMP ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

    // IQuickActivate
    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(SIZEL* extent) override { return SetExtent(DVASPECT_CONTENT, extent); }
    STDMETHODIMP GetContentExtent(SIZEL* extent) override { return GetExtent(DVASPECT_CONTENT, extent); }

    // IViewObjectEx
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, const RECTL* bounds, const RECTL*,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) override;
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD* cookie) override { return NotImplemented(cookie); }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* extent) override;
    STDMETHODIMP GetRect(DWORD aspect, RECTL* bounds) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override;
    STDMETHODIMP QueryHitPoint(DWORD aspect, const RECT* bounds, POINT point, LONG, DWORD* hit) override;
    STDMETHODIMP QueryHitRect(DWORD aspect, const RECT* bounds, const RECT* area, LONG, DWORD* hit) override;
    STDMETHODIMP GetNaturalExtent(DWORD aspect, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, SIZEL* extent) override;

    // IDataObject; the only data is a picture for a container that shows inactive controls
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** formats) override { return NotImplemented(formats); }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IPersistStreamInit and IPersistStorage
    STDMETHODIMP GetClassID(CLSID* classId) override;
    // Reports no changes, since the control keeps no state between sessions. The load and save
    // calls below succeed without touching the stream or storage, so a container that requires
    // them can carry on.
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP InitNew() override { return S_OK; }
    STDMETHODIMP Load(IStream*) override { return S_OK; }
    STDMETHODIMP Save(IStream*, BOOL) override { return S_OK; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
    STDMETHODIMP Load(IStorage*) override { return S_OK; }
    STDMETHODIMP Save(IStorage*, BOOL) override { return S_OK; }
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

    // ISupportErrorInfo, ISpecifyPropertyPages and IProvideClassInfo2
    STDMETHODIMP InterfaceSupportsErrorInfo(const IID& id) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* id) override;

protected:
    // For the object's constructor. The dialog's template also gives the control its natural extent.
    void UseDialog(int dialogId);

    // The window is in place and visible. The container may close the control during this call.
    virtual void OnWindowCreated() = 0;
    // Handles UI activation and focus reports, then reflects the message to a child. An override
    // that doesn't pass its messages on to this one loses all of that.
    std::optional<LRESULT> OnMessage(const win::Message& message) override;

    // Must run while the derived object is still whole, since destroying the window can send
    // messages to the virtual OnMessage.
    void Shutdown();
    // Whoever we call may release the control; a method that goes on afterwards holds this.
    com::Ptr<IOleObject> KeepAlive() { return static_cast<IOleObject*>(this); }

private:
    // What the container tells a control that it has let in.
    struct Surroundings {
        // Either window may be null; document is when the container's document window is also its
        // frame window.
        com::Ptr<IOleInPlaceFrame> frame;
        com::Ptr<IOleInPlaceUIWindow> document;
        // Both rectangles are in client coordinates of the parent window that the site's GetWindow
        // gives.
        RECT position = {};
        RECT clip = {};

        explicit Surroundings(IOleInPlaceSite& site);
        void SetActiveObject(IOleInPlaceActiveObject* object) const;
    };

    // For methods that give something back through a pointer. The lambda names its return type
    // because one that only throws would deduce void.
    template <class Result>
    static HRESULT NotImplemented(Result* result)
    {
        return com::Return(result, []() -> Result { com::Throw(E_NOTIMPL); });
    }

    // Throws on failure, so it has to run inside com::Guard. On return the control may be inactive
    // again, if the container closed it during one of the calls made on the way.
    void ActivateInPlace();
    // Does nothing unless the control is in-place active, and nothing when it is UI-active
    // already.
    void ActivateUI();
    void ReportFocus(bool hasFocus) const;

    int m_dialogId = 0;
    // Hundredths of a millimetre. The natural extent stays what the dialog template gave; m_extent
    // starts equal to it and follows SetExtent.
    SIZEL m_naturalExtent = {};
    SIZEL m_extent = {};
    com::Ptr<IOleClientSite> m_site;
    com::Ptr<IOleInPlaceSite> m_inPlaceSite; // set while in-place active
    // Changed before the container is told, so that a call back into the control sees the new
    // state.
    bool m_uiActive = false;
    com::Ptr<IOleAdviseHolder> m_adviseHolder;
    com::Ptr<IAdviseSink> m_viewSink;
};

} // namespace ole
