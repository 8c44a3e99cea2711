#pragma once

#include <span>
#include <string>

// The documents that a frame passes to a DTM.
namespace testbench {

enum class FdtVersion { Fdt12, Fdt121 };
enum class UserLevel { Observer, Operator, Maintenance, PlanningEngineer };

inline constexpr wchar_t HartProtocolId[] = L"036D1498-387B-11D4-86E1-00E0987270B9";
inline constexpr wchar_t ProfibusProtocolId[] = L"036D1499-387B-11D4-86E1-00E0987270B9";

// The root element around some content. Without a schema name it has no default namespace.
std::wstring FdtDocument(const std::wstring& schema, const std::wstring& content, const std::wstring& attributes = {});

std::wstring VersionDocument(FdtVersion version);
std::wstring UserInformationDocument(UserLevel level);
std::wstring OperationPhaseDocument(const std::wstring& phase);
std::wstring FunctionCallDocument(long functionId);
std::wstring ScanRequestDocument(const std::wstring& protocolId);
std::wstring ChildNodesDocument(std::span<const std::wstring> systemTags);

// The first device type of a DTM's information document, as IDtm::InitNew takes it.
std::wstring DeviceTypeDocument(const std::wstring& information);

// The value that a query selects in a document that a DTM answered; empty when it selects nothing.
std::wstring ValueOf(const std::wstring& document, const std::wstring& query);

} // namespace testbench
