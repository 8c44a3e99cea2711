/*
 * Keeps variants by name and streams them as a count followed by name and value pairs, which Load
 * must read in just the order that Save writes.
 */
#include "dtmbaselibrary/foundation/Repository.h"

#include <stdexcept>

void CRepository::Set(const std::wstring& key, const VARIANT& value)
{
    m_values.insert_or_assign(key, com::Variant(value));
    m_dirty = true;
}

com::Variant CRepository::Get(const std::wstring& key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        throw std::runtime_error("CRepository: Item not found");
    return found->second;
}

void CRepository::Save(CStreamWrapper& stream) const
{
    stream.WriteDWORD(static_cast<std::uint32_t>(m_values.size()));
    for (const auto& [key, value] : m_values) {
        stream.WriteString(key);
        stream.WriteVariant(value);
    }
}

void CRepository::Load(CStreamWrapper& stream)
{
    for (std::uint32_t left = stream.ReadDWORD(); left > 0; --left) {
        const std::wstring key = stream.ReadString();
        Set(key, stream.ReadVariant());
    }
    // Set has raised the flag for each entry. If a read throws, this line isn't reached and the
    // entries read so far stay.
    m_dirty = false;
}
