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
    const auto storable = [isValid = std::move(isValid)](const std::wstring& text) {
        return CStringObject::IsStorable(text) && (!isValid || isValid(text));
    };
    Add({item, [&stored] { return stored.GetValue(); }, [&stored](const std::wstring& text) { stored.SetValue(text); },
         storable});
}

bool CEditBuffers::Edit(const std::wstring& tag, const com::Variant& value)
{
    const size_t position = PositionOf(tag);
    if (position == m_buffers.size())
        return false;
    m_buffers[position].edited = com::ToString(value);
    return true;
}

void CEditBuffers::Cancel()
{
    for (Buffer& buffer : m_buffers)
        buffer.edited.reset();
}

bool CEditBuffers::Apply(IDTMStatus& status)
{
    if (std::ranges::any_of(m_buffers, &Buffer::IsInvalid))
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

bool CEditBuffers::HasInvalidEdit(const ViewItem& item) const
{
    return BufferOf(item).IsInvalid();
}

void CEditBuffers::WriteTo(CViewDataDocument& document, const ViewItem& item, Editable editable) const
{
    const Buffer& buffer = BufferOf(item);
    document.SetControlData(item.tag, buffer.edited ? *buffer.edited : buffer.load(), L"", editable,
                            buffer.IsModified());
}

const CEditBuffers::Buffer& CEditBuffers::BufferOf(const ViewItem& item) const
{
    return m_buffers.at(PositionOf(item.tag));
}

// The number of buffers for a tag that names none.
size_t CEditBuffers::PositionOf(const std::wstring& tag) const
{
    return std::ranges::find_if(m_buffers, [&](const Buffer& each) { return each.item.tag == tag; }) -
           m_buffers.begin();
}
