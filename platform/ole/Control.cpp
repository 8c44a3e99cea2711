/*
 * Answers what a container asks of the control without needing its window: which interfaces it
 * has, what class it is, how it is registered and who listens to it. InterfaceFor picks the base
 * that stands for an interface id; the other methods copy out stored state or values of
 * com::GetServer(), or pass the call to OLE's helpers. In-place activation later starts from the
 * site stored here, so a container has to hand that over first.
 */
#include "platform/ole/Control.h"

#include "platform/ole/DialogExtent.h"

namespace ole {
namespace {

// The conversion to IUnknown goes through Interface, so the pointer carries the vtable of the
// interface that matched. Control has many IUnknown bases, and converting straight from it would
// be ambiguous.
template <class Interface, class... Bases>
IUnknown* Offer(Interface* object, const IID& id)
{
    return com::Chain<Interface, Bases...>::Answers(id) ? object : nullptr;
}

} // namespace

std::vector<com::RegistryEntry> ControlEntries(int toolboxBitmapId)
{
    // A bitmap id of 101 gives the module's path followed by ", 101". The subkey 1 is
    // DVASPECT_CONTENT, the one aspect for which GetMiscStatus reports flags.
    return {
        {L"Control"},
        {L"ToolboxBitmap32", L"", com::ModulePath() + L", " + std::to_wstring(toolboxBitmapId)},
        {L"MiscStatus", L"", L"0"},
        {L"MiscStatus\\1", L"", std::to_wstring(Control::MiscStatus)},
        {L"Version", L"", L"1.0"},
    };
}

void Control::UseDialog(int dialogId)
{
    m_dialogId = dialogId;
    m_extent = m_naturalExtent = DialogExtent(dialogId);
}

IUnknown* Control::InterfaceFor(const IID& id)
{
    // The first match wins, which settles interfaces reached through two bases: IOleWindow is
    // answered by the in-place object, not the active object, and IPersist by IPersistStreamInit,
    // not IPersistStorage.
    for (IUnknown* found : {
             Offer<IViewObjectEx, IViewObject2, IViewObject>(this, id),
             Offer<IOleInPlaceObjectWindowless, IOleInPlaceObject, IOleWindow>(this, id),
             Offer<IOleInPlaceActiveObject>(this, id),
             Offer<IOleControl>(this, id),
             Offer<IOleObject>(this, id),
             Offer<IPersistStreamInit, IPersist>(this, id),
             Offer<ISupportErrorInfo>(this, id),
             Offer<ISpecifyPropertyPages>(this, id),
             Offer<IQuickActivate>(this, id),
             Offer<IPersistStorage>(this, id),
             Offer<IDataObject>(this, id),
             Offer<IProvideClassInfo2, IProvideClassInfo>(this, id),
         }) {
        if (found)
            return found;
    }
    return nullptr;
}

HRESULT Control::SetClientSite(IOleClientSite* site)
{
    m_site = site;
    return S_OK;
}

HRESULT Control::GetClientSite(IOleClientSite** site)
{
    return com::Return(site, [&] { return com::Ptr<IOleClientSite>(m_site).Detach(); });
}

HRESULT Control::QuickActivate(QACONTAINER* container, QACONTROL* control)
{
    if (!container || !control)
        return E_POINTER;
    // One call does the work of SetClientSite, SetAdvise and GetMiscStatus. The caller's cbSize
    // survives the assignment below, which zeroes the fields it doesn't name.
    SetClientSite(container->pClientSite);
    m_viewSink = container->pAdviseSink;
    *control = {.cbSize = control->cbSize, .dwMiscStatus = MiscStatus};
    return GetViewStatus(&control->dwViewStatus);
}

HRESULT Control::EnumVerbs(IEnumOLEVERB** verbs)
{
    return verbs ? OleRegEnumVerbs(com::GetServer().classId, verbs) : E_POINTER;
}

HRESULT Control::GetUserType(DWORD form, LPOLESTR* name)
{
    return name ? OleRegGetUserType(com::GetServer().classId, form, name) : E_POINTER;
}

HRESULT Control::GetMiscStatus(DWORD aspect, DWORD* status)
{
    return com::Return(status, [&] { return aspect == DVASPECT_CONTENT ? MiscStatus : 0; });
}

HRESULT Control::Advise(IAdviseSink* sink, DWORD* cookie)
{
    // The holder is made for the first listener, so Unadvise and EnumAdvise have to cope without
    // one.
    const HRESULT result = m_adviseHolder ? S_OK : CreateOleAdviseHolder(m_adviseHolder.GetAddressOf());
    return FAILED(result) ? result : m_adviseHolder->Advise(sink, cookie);
}

HRESULT Control::Unadvise(DWORD cookie)
{
    return m_adviseHolder ? m_adviseHolder->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT Control::EnumAdvise(IEnumSTATDATA** connections)
{
    if (!connections)
        return E_POINTER;
    *connections = nullptr;
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(connections) : E_FAIL;
}

HRESULT Control::GetClassID(CLSID* classId)
{
    return com::Return(classId, [&] { return com::GetServer().classId; });
}

HRESULT Control::GetSizeMax(ULARGE_INTEGER* size)
{
    return com::Return(size, [] { return ULARGE_INTEGER{}; });
}

HRESULT Control::InterfaceSupportsErrorInfo(const IID& id)
{
    return id == com::GetServer().ownInterface ? S_OK : S_FALSE;
}

HRESULT Control::GetPages(CAUUID* pages)
{
    return com::Return(pages, [] { return CAUUID{}; });
}

HRESULT Control::GetClassInfo(ITypeInfo** info)
{
    return com::Return(info,
                       [&] { return com::LoadTypeInfo(com::GetServer().library, com::GetServer().classId).Detach(); });
}

HRESULT Control::GetGUID(DWORD, GUID* id)
{
    return com::Return(id, []() -> GUID { com::Throw(E_FAIL); });
}

} // namespace ole
