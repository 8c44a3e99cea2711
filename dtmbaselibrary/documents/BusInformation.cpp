/*
 * Converts bus information between XML text and values, guided by a Form that names the element
 * and its attributes. Reading builds a complete new set of values and checks it before SetValues
 * swaps it in under the lock, so other threads see either the old set or the new one. Writing
 * works from a copy taken the same way. The object is dirty from the start, after Parse and after
 * a changed address; LoadFromXML and ClearDirty end that.
 */
#include "dtmbaselibrary/documents/BusInformation.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"
#include "platform/xml/Escape.h"

namespace {

constexpr wchar_t ReadAccess[] = L"fdt:readAccess";
constexpr wchar_t WriteAccess[] = L"fdt:writeAccess";

// The trailing space separates the attribute from what follows: name "a" and value "5" give "a='5'
// ".
std::wstring WriteAttribute(const std::wstring& name, const std::wstring& value)
{
    return name + L"='" + xml::Escape(value) + L"' ";
}

} // namespace

CBusInformation::CBusInformation(const Form& form) : m_form(form), m_values(EmptyValues()) {}

// The mutex can't be copied, so the members are named one by one; GetValues locks the other object
// while its values are read.
CBusInformation::CBusInformation(const CBusInformation& other) : m_form(other.m_form), m_values(other.GetValues()) {}

void CBusInformation::LoadFromXML(const std::wstring& text)
{
    RethrowErrors("CBusInformation::ReadFromXML", [&] { SetValues(Read(text, EmptyAddress::Accept), false); });
}

bool CBusInformation::IsDirty() const
{
    const std::scoped_lock lock(m_mutex);
    return m_dirty;
}

void CBusInformation::ClearDirty()
{
    const std::scoped_lock lock(m_mutex);
    m_dirty = false;
}

void CBusInformation::Parse(const std::wstring& text)
{
    // Both checks throw before SetValues is reached, so a refused text leaves the values and the
    // dirty flag as they were.
    Values values = Read(text, EmptyAddress::Refuse);
    RequireWritable(values);
    SetValues(std::move(values), true);
}

std::wstring CBusInformation::Write() const
{
    return WriteOf(GetValues());
}

std::wstring CBusInformation::WriteOf(const Values& values) const
{
    std::wstring text =
        L"<BusInformation xmlns='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' >\n<" +
        m_form.element + L" ";
    // The values and the form's attribute names go by the same index; EmptyValues gives both lists
    // the same length.
    for (size_t i = 0; i < values.required.size(); ++i)
        text += WriteAttribute(m_form.requiredAttributes[i], values.required[i]);
    if (!values.readAccess.empty())
        text += WriteAttribute(ReadAccess, values.readAccess);
    if (!values.writeAccess.empty())
        text += WriteAttribute(WriteAccess, values.writeAccess);
    return text + L"/>\n</BusInformation>";
}

xml::Node CBusInformation::GetNode() const
{
    return RethrowErrors(m_form.getNodeLocation,
                         [&] { return GetXMLLoader().LoadFromString(Write(), Validation::Off).Root(); });
}

// A parameter document takes the element in through the element's own text, in which Wine writes each character beyond
// ASCII as a reference of up to eight bytes, and its parser refuses a text of more than ten million bytes. So values
// that a parameter document could never take from this object again are refused before they are taken.
void CBusInformation::RequireWritable(const Values& values) const
{
    // A rehearsal on a scratch document: what Write would produce is parsed and appended. Guard
    // turns an exception from the append into a failed result, so the caller gets the form's own
    // parse error.
    const xml::Node element = GetXMLLoader().LoadFromString(WriteOf(values), Validation::Off).Root();
    const xml::Document document = xml::Document::Parse(L"<DtmDevice/>");
    if (FAILED(com::Guard([&] { document.Root().Append(element); })))
        throw CBaseException(m_form.parseLocation, ErrorCode::InvalidXmlFormat, m_form.element);
}

bool CBusInformation::IsEqual(const CBusInformation& other) const
{
    // Each GetValues locks only its own object and lets go before the other is read, so two
    // threads comparing the same pair in opposite order can't deadlock. The values are compared as
    // text: "1" and "01" differ.
    return m_form.element == other.m_form.element && GetValues().required == other.GetValues().required;
}

std::wstring CBusInformation::GetAddress() const
{
    const std::scoped_lock lock(m_mutex);
    // The front exists only if the form has at least one required attribute.
    return m_values.required.front();
}

void CBusInformation::SetAddress(const std::wstring& address)
{
    const std::scoped_lock lock(m_mutex);
    // The exchange returns the old address, so setting the same one again doesn't make the object
    // dirty.
    if (std::exchange(m_values.required.front(), address) != address)
        m_dirty = true;
}

CBusInformation::Values CBusInformation::EmptyValues() const
{
    return {std::vector<std::wstring>(m_form.requiredAttributes.size()), {}, {}};
}

CBusInformation::Values CBusInformation::Read(const std::wstring& text, EmptyAddress emptyAddress) const
{
    return RethrowErrors(m_form.parseLocation, [&] {
        const xml::Document document =
            GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
        // For an element "X" and the name "fdt:readAccess" the path is
        // //BusInformation/X/@fdt:readAccess.
        const auto read = [&](const std::wstring& name, Presence presence) {
            return CXMLUtilities::GetNodeValue(document, L"//BusInformation/" + m_form.element + L"/@" + name,
                                               presence);
        };

        Values values = EmptyValues();
        // A text without the element is no error: it yields values that are all empty.
        if (!document.Select(m_form.presenceQuery))
            return values;
        for (size_t i = 0; i < values.required.size(); ++i) {
            const std::wstring& value = values.required[i] = read(m_form.requiredAttributes[i], Presence::Required);
            // The address comes first, and is checked before the rest is read.
            if (i == 0 && (!value.empty() || emptyAddress == EmptyAddress::Refuse))
                CConversions::to_ulong(value); // throws unless it is a number
        }
        values.readAccess = read(ReadAccess, Presence::Optional);
        values.writeAccess = read(WriteAccess, Presence::Optional);
        return values;
    });
}

CBusInformation::Values CBusInformation::GetValues() const
{
    const std::scoped_lock lock(m_mutex);
    return m_values;
}

void CBusInformation::SetValues(Values values, bool dirty)
{
    const std::scoped_lock lock(m_mutex);
    m_values = std::move(values);
    m_dirty = dirty;
}
