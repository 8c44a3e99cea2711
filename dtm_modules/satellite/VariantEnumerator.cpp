/*
 * Enumerates a vector of variants that the object owns. The position grows only by what Available
 * allows, so it never passes the end and the subtraction there can't wrap; a caller of the
 * constructor must keep to this too.
 */
#include "dtm_modules/satellite/VariantEnumerator.h"

#include <algorithm>
#include <span>

CVariantEnumerator::CVariantEnumerator(std::vector<com::Variant> values, size_t position)
    : m_values(std::move(values)), m_position(position)
{}

HRESULT CVariantEnumerator::Next(ULONG count, VARIANT* values, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (!values)
        return E_POINTER;
    return com::Guard([&] {
        const ULONG available = Available(count);
        const auto wanted = std::span(m_values).subspan(m_position, available);
        // Copying can fail, so it is done in full before the caller's array is touched; handing
        // the copies over then can't leave it half filled.
        std::vector<com::Variant> copies(wanted.begin(), wanted.end());
        std::ranges::transform(copies, values, [](com::Variant& copy) { return copy.Detach(); });
        if (fetched)
            *fetched = available;
        // Moves on and gives the result: with five values and position 3, a Next for four delivers
        // two and returns S_FALSE.
        return Skip(count);
    });
}

HRESULT CVariantEnumerator::Skip(ULONG count)
{
    const ULONG available = Available(count);
    m_position += available;
    return available == count ? S_OK : S_FALSE;
}

HRESULT CVariantEnumerator::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CVariantEnumerator::Clone(IEnumVARIANT** result)
{
    return com::Return(result, [&] { return com::Make<CVariantEnumerator>(m_values, m_position).Detach(); });
}

ULONG CVariantEnumerator::Available(ULONG wanted) const
{
    return static_cast<ULONG>(std::min<size_t>(wanted, m_values.size() - m_position));
}
