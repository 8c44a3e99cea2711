/*
 * Hands out ids from one shared atomic counter, and new GUIDs as text.
 */
#include "dtmbaselibrary/foundation/IdGenerator.h"

#include "dtmbaselibrary/foundation/Logger.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "platform/com/Automation.h"

std::uint32_t CIdGenerator::GetId()
{
    static std::atomic<std::uint32_t> counter;
    // After 4294967295 the counter wraps to 0, which is skipped, so 1 follows.
    if (const std::uint32_t id = ++counter)
        return id;
    GetLogger().Log(LogLevel::Warning, L"", "CIdGenerator::GetId", L"Id overflow -> 0");
    return ++counter;
}

std::wstring CIdGenerator::CreateGuidString()
{
    GUID id{};
    if (FAILED(CoCreateGuid(&id)))
        return {};
    const std::wstring inBraces = com::ToString(id);
    // Cuts off both braces: 38 characters become 36.
    return CStringUtilities::ToLower(inBraces.substr(1, inBraces.size() - 2));
}
