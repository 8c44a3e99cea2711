#pragma once

#include "platform/com/Automation.h"
#include "platform/com/ComObject.h"

#include <vector>

// Walks its own copy of a collection, so later changes to the collection don't disturb it.
class CVariantEnumerator final : public com::ComObject<IEnumVARIANT> {
public:
    explicit CVariantEnumerator(std::vector<com::Variant> values, size_t position = 0);

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* values, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** result) override;

private:
    ULONG Available(ULONG wanted) const;

    std::vector<com::Variant> m_values;
    size_t m_position;
};
