#include "VormoDTMCommon/family/EditBuffers.h"

#include <algorithm>

bool CEditBuffers::Buffer::IsModified() const
{
    return edited && !(isStored ? isStored(*edited) : *edited == load());
}

void CEditBuffers::Add(Setting setting)
{
    m_buffers.push_back({std::move(setting)});
}

void CEditBuffers::Add(const ViewItem& item, CStringObject& stored, TextTest isValid)
{
    Add({item, [&stored] { return stored.GetValue(); }, [&stored](const std::wstring& text) { stored.SetValue(text); },
         std::move(isValid)});
}

bool CEditBuffers::Edit(const std::wstring& tag, const com::Variant& value)
{
    const auto buffer = std::ranges::find_if(m_buffers, [&](const Buffer& each) { return each.item.tag == tag; });
    if (buffer == m_buffers.end())
        return false;
    buffer->edited = com::ToString(value);
    return true;
}

void CEditBuffers::Cancel()
{
    for (Buffer& buffer : m_buffers)
        buffer.edited.reset();
}

bool CEditBuffers::Apply(IDTMStatus& status)
{
    const auto isInvalid = [](const Buffer& each) {
        return each.edited && each.isValid && !each.isValid(*each.edited);
    };
    if (std::ranges::any_of(m_buffers, isInvalid))
        return false;
    for (Buffer& buffer : m_buffers) {
        if (buffer.IsModified()) {
            buffer.store(buffer.edited.value());
            status.SetDataSetState(DataSetState::ValidModified);
        }
    }
    Cancel();
    return true;
}

void CEditBuffers::WriteTo(CViewDataDocument& document, const ViewItem& item, Editable editable) const
{
    for (const Buffer& buffer : m_buffers) {
        if (std::wstring_view(buffer.item.tag) == item.tag)
            document.SetControlData(item.tag, buffer.edited ? *buffer.edited : buffer.load(), L"", editable,
                                    buffer.IsModified());
    }
}
