/*
 * Plays a DTM for a page under test: the page's calls come in over COM and are logged by Receive,
 * which also asks the test's onCall hook, and are then answered from the public fields. Edits wait
 * in pending until ApplyChanges moves them to stored, and CompleteDataSet lays both over the
 * page's original data set. Environment has to run before CloseRequest can reach a frame, and a
 * page has to register before Notify can reach it.
 */
#include "testbench/scripted_dtm/ScriptedDtm.h"

#include "platform/xml/Document.h"
#include "testbench/frame/ComCalls.h"

namespace testbench {

HRESULT ScriptedDtm::Notify(long kind, const std::wstring& document) const
{
    HRESULT result = S_OK;
    // Walks a copy, since a page may register or unregister from within UpdateUI and so change the
    // map; the copy also holds a reference to each page until the loop ends.
    for (const auto& [invokeId, page] : std::map(pages))
        result = page->UpdateUI(kind, com::TextVariant(document));
    return result;
}

HRESULT ScriptedDtm::CloseRequest(BSTR invokeId)
{
    return com::Guard([&] {
        if (Receive(L"CloseRequest " + com::ToString(invokeId)) && m_frame)
            Ask(m_frame.Get(), &IFdtActiveX::CloseActiveXControlRequest, invokeId);
    });
}

HRESULT ScriptedDtm::GetText(BSTR key, BSTR* result)
{
    return com::Return(result, [&] {
        const std::wstring name = com::ToString(key);
        const bool known = Receive(L"GetText " + name) && texts.contains(name);
        // A refused call gets the same answer as an unknown key: for "Foo" that is "##Foo".
        return com::Bstr(known ? texts.at(name) : L"##" + name).Detach();
    });
}

HRESULT ScriptedDtm::GetDTMInfo(BSTR* result)
{
    return com::Return(result, [&] { return com::Bstr(Receive(L"GetDTMInfo") ? status : L"").Detach(); });
}

HRESULT ScriptedDtm::GetItem(BSTR name, VARIANT* result)
{
    return com::Return(result, [&] {
        const std::wstring item = com::ToString(name);
        if (!Receive(L"GetItem " + item))
            return VARIANT{};
        return com::TextVariant(item == L"LayoutDescription" ? contents.layout : CompleteDataSet()).Detach();
    });
}

HRESULT ScriptedDtm::SetItem(BSTR name, VARIANT value, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        const std::wstring item = com::ToString(name);
        if (!Receive(L"SetItem " + item + (value.vt == VT_EMPTY ? L"" : L" " + com::ToString(value))))
            return VARIANT_FALSE;
        if (item == L"ApplyChanges") {
            // merge keeps the pending value where both maps have a tag: pending {a=5} and stored
            // {a=1, b=2} become stored {a=5, b=2}, and pending ends up empty.
            pending.merge(stored);
            stored = std::exchange(pending, {});
        } else if (item == L"CancelChanges") {
            pending.clear();
        } else {
            pending[item] = com::ToString(value);
        }
        return VARIANT_TRUE;
    });
}

HRESULT ScriptedDtm::RegisterActiveXControl(BSTR controlName, BSTR invokeId, IDtmActiveXControl* activeX,
                                            VARIANT_BOOL lock, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        if (!Receive(L"RegisterActiveXControl " + com::ToString(controlName) + L" " + com::ToString(invokeId)))
            return VARIANT_FALSE;
        pages[com::ToString(invokeId)] = com::Query<IUpdateUI>(activeX);
        // The && turns VARIANT_TRUE, which is -1, into a plain 1. A lock that is refused isn't
        // counted, but the page stays registered.
        lockCount += lock && grantsLock;
        return com::ToVariantBool(!lock || grantsLock);
    });
}

HRESULT ScriptedDtm::UnregisterActiveXControl(BSTR invokeId, VARIANT_BOOL unlock, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        if (!Receive(L"UnregisterActiveXControl " + com::ToString(invokeId)))
            return VARIANT_FALSE;
        lockCount -= com::IsVariantTrue(unlock);
        // The extracted node keeps the page's reference until the lambda ends, so the map has
        // already let go of the page when that reference is released.
        const auto page = pages.extract(com::ToString(invokeId));
        return VARIANT_TRUE;
    });
}

HRESULT ScriptedDtm::GetActiveXProgId(BSTR, BSTR* result)
{
    return com::Return(result, [&] { return com::Bstr(progId).Detach(); });
}

HRESULT ScriptedDtm::Environment(BSTR, IFdtContainer* container, VARIANT_BOOL* result)
{
    m_frame = com::Query<IFdtActiveX>(container);
    return com::Return(result, [] { return VARIANT_TRUE; });
}

bool ScriptedDtm::Receive(const std::wstring& call)
{
    calls.push_back(call);
    return !onCall || com::Check(onCall(call)) == S_OK;
}

std::wstring ScriptedDtm::CompleteDataSet() const
{
    const xml::Document document = xml::Document::Parse(contents.dataSet);
    if (!document)
        return contents.dataSet;
    // Stored values go first so that a pending one for the same tag overwrites them and leaves
    // modified='1'. A tag without a ControlData element is skipped.
    for (const Values* values : {&stored, &pending}) {
        for (const auto& [tag, value] : *values) {
            if (const xml::Node data = document.SelectWhere(L"//ControlData", L"tag", tag)) {
                data.SetAttribute(L"value", value);
                data.SetAttribute(L"modified", values == &pending ? L"1" : L"0");
            }
        }
    }
    return document.Xml();
}

} // namespace testbench
