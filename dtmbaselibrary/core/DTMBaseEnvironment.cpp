/*
 * Brings the DTM into the frame's environment. _Environment2 first settles the FDT version, then
 * both calls share EnterEnvironment, which stores the system tag and container, loads the schemas
 * and changes the state. ChooseFdtVersion starts from 1.2.1 and lets the frame's version document
 * override it.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"
#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

constexpr SchemaVersion Fdt12 = {1, 2, 0};
constexpr SchemaVersion Fdt121 = {1, 2, 1};

BYTE ReadByte(const xml::Document& document, const std::wstring& query)
{
    com::Variant value = CXMLUtilities::GetNodeValueVariant(document, query, Presence::Optional);
    // Converts in place to an unsigned byte; a value that isn't a number from 0 to 255 fails the
    // check and throws.
    com::Check(VariantChangeType(&value, &value, 0, VT_UI1));
    return value.bVal;
}

// What was read before a failure stays read.
void ReadVersion(const std::wstring& text, SchemaVersion& version)
{
    const xml::Document document = GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
    version.major = ReadByte(document, L"//@major");
    version.minor = ReadByte(document, L"//@minor");
    version.release = ReadByte(document, L"//@release");
    // The value is dropped, but one that can't be converted still throws and is logged by the
    // caller.
    ReadByte(document, L"//@build");
}

} // namespace

HRESULT CDTMBase::_Environment(BSTR systemTag, IFdtContainer* container, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_Environment", DtmCall::Environment, result, [&] {
        EnterEnvironment(systemTag, container);
        return true;
    });
}

HRESULT CDTMBase::_Environment2(BSTR systemTag, IFdtContainer* container, BSTR fdtVersion, VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_Environment2");
    return EntryPoint(name, DtmCall::Environment2, result, [&] {
        // An unsupported version throws here, before the tag and the container are stored.
        SetFdtVersion(ChooseFdtVersion(name, com::ToString(fdtVersion)));
        EnterEnvironment(systemTag, container);
        return true;
    });
}

FdtVersion CDTMBase::ChooseFdtVersion(const CLocation& location, const std::wstring& versionDocument) const
{
    SchemaVersion version = Fdt121;
    // A reading failure is only logged, and the version is judged by what was read. If major gives
    // 1 and minor then fails, the 2 and 1 of the default remain and 1.2.1 is chosen. A readable
    // 1.3.0 is refused below.
    if (!versionDocument.empty())
        LogFailure("", [&] { ReadVersion(versionDocument, version); });
    if (version != Fdt12 && version != Fdt121)
        throw CBaseException(location, ErrorCode::UnsupportedFdtVersion);
    return version == Fdt12 ? FdtVersion::Fdt12 : FdtVersion::Fdt121;
}

void CDTMBase::EnterEnvironment(BSTR systemTag, IFdtContainer* container)
{
    m_impl->SetSystemTag(com::ToString(systemTag));
    m_impl->SetContainer(container);
    ApplySchemaPath();
    // The state changes last, so a failure in the steps above leaves it as it was. A newly created
    // DTM becomes NewEnabled, any other Running.
    Status().SetState(Status().GetState() == DtmState::NewCreated ? DtmState::NewEnabled : DtmState::Running);
}

void CDTMBase::SetFdtVersion(FdtVersion version)
{
    m_impl->SetFdtVersion(version);
}

void CDTMBase::ApplySchemaPath()
{
    if (const std::wstring path = m_impl->GetXMLSchemaPath(); !path.empty())
        GetXMLLoader().LoadSchemas(path, true);
}
