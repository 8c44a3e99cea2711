/*
 * Loads user documents into CUserInfo and checks the level it then reports: an unknown or absent
 * one falls back to Observer, and a refused document changes nothing.
 */
#include "dtmbaselibrary/documents/UserInfo.h"

#include "tests/support/foundation/Matchers.h"

namespace {

std::wstring User(const std::wstring& attributes, const std::wstring& schema = L"FDTUserInformationSchema.xml")
{
    return L"<FDT xmlns='x-schema:" + schema + L"'><FDTUserInformation " + attributes + L"/></FDT>";
}

TEST(UserInfo, AUserWithoutAKnownLevelIsAnObserver)
{
    CUserInfo user;
    EXPECT_EQ(user.GetUserLevel(), UserLevel::Observer);
    for (const wchar_t* attributes : {L"", L"userLevel='Maintenance'"}) {
        // Each round first loads a known level, so that Observer afterwards comes from the second
        // load and not from the initial state.
        user.LoadFromXML(User(L"userLevel='maintenance'"));
        EXPECT_EQ(user.GetUserLevel(), UserLevel::Maintenance);
        user.LoadFromXML(User(attributes));
        EXPECT_EQ(user.GetUserLevel(), UserLevel::Observer);
    }
}

TEST(UserInfo, ARefusedDocumentLeavesTheLevelAsItWas)
{
    CUserInfo user;
    user.LoadFromXML(User(L"userLevel='operator'"));
    // The first text is not well-formed; the second parses but names another schema in its
    // namespace.
    for (const std::wstring& text : {User(L"<"), User(L"userLevel='planningEngineer'", L"Other.xml")}) {
        EXPECT_THAT([&] { user.LoadFromXML(text); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
        EXPECT_EQ(user.GetUserLevel(), UserLevel::Operator);
    }
}

} // namespace
