#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/foundation/Conversions.h"

using com::Bstr;

bool CDTMBaseImpl::OpenActiveXRequest(const std::wstring& functionCall)
{
    bool accepted = false;
    Attempt("", [&] {
        VerifyCondition(FrameCall::ActiveX);
        if (const auto frame = QueryFrame<IFdtActiveX>()) {
            VARIANT_BOOL answer = VARIANT_TRUE;
            const HRESULT result = frame->OpenActiveXControlRequest(Bstr(GetSystemTag()), Bstr(functionCall), &answer);
            accepted = IsAccepted(result, answer);
        }
    });
    return accepted;
}

bool CDTMBaseImpl::CloseActiveXRequest(const std::wstring& invokeId, Delivery delivery)
{
    bool accepted = false;
    Attempt("", [&] {
        VerifyCondition(FrameCall::ActiveX);
        if (delivery == Delivery::Posted) {
            accepted = PostCloseRequest(invokeId);
        } else if (const auto frame = QueryFrame<IFdtActiveX>()) {
            VARIANT_BOOL answer = VARIANT_TRUE;
            const HRESULT result = frame->CloseActiveXControlRequest(Bstr(invokeId), &answer);
            accepted = IsAccepted(result, answer);
            if (!accepted) {
                Log(LogLevel::Warning, "CDTMBaseImpl::CloseActiveXRequest",
                    L"IFdtActiveX::CloseActiveXControlRequest failed!", CConversions::to_string(result));
            }
        }
    });
    return accepted;
}

bool CDTMBaseImpl::PostCloseRequest(const std::wstring& invokeId) const
{
    const std::scoped_lock lock(m_ownerMutex);
    return m_decoupler && m_decoupler->PostCloseRequest(invokeId);
}

std::wstring CDTMBaseImpl::UserDialog(const std::wstring& document)
{
    std::wstring text;
    Attempt("", [&] {
        VerifyCondition(FrameCall::Dialog);
        const auto frame = QueryFrame<IFdtDialog>();
        Bstr answer;
        if (frame && SUCCEEDED(frame->UserDialog(Bstr(GetSystemTag()), Bstr(document), answer.Put())))
            text = com::ToString(answer);
        else
            Log(LogLevel::Warning, "CDTMBaseImpl::UserDialog", L"UserDialog failed!");
    });
    return text;
}

bool CDTMBaseImpl::LockDataSet()
{
    return AskContainer("CDTMBaseImpl::LockDataSet", FrameCall::LockDataSet, &IFdtContainer::LockDataSet,
                        L"DataSet was successfully locked", L"Cannot lock DTM dataset", &IFdtContainer::UnlockDataSet);
}

bool CDTMBaseImpl::UnlockDataSet()
{
    return AskContainer("CDTMBaseImpl::UnlockDataSet", FrameCall::UnlockDataSet, &IFdtContainer::UnlockDataSet,
                        L"DataSet was successfully unlocked", L"UnlockDataSet failed!");
}

bool CDTMBaseImpl::AskContainer(const CLocation& location, FrameCall condition, ContainerRequest request,
                                std::wstring_view successMessage, std::wstring_view failureMessage,
                                ContainerRequest giveBack)
{
    bool accepted = false;
    Attempt(location.Unnamed(), [&] {
        VerifyCondition(condition);
        if (const com::Ptr<IFdtContainer> container = GetContainerGIT()) {
            const Bstr systemTag(GetSystemTag());
            VARIANT_BOOL answer = VARIANT_FALSE;
            const HRESULT result = (container.Get()->*request)(systemTag, &answer);
            accepted = IsAccepted(result, answer);
            // The frame may have released the DTM while it answered. What it granted after the end goes straight
            // back, through the container that this call still holds.
            if (accepted && giveBack && m_terminated) {
                VARIANT_BOOL ignored = VARIANT_FALSE;
                (container.Get()->*giveBack)(systemTag, &ignored);
                accepted = false;
            }
        }
    });
    if (accepted)
        Log(LogLevel::LibraryTrace, location, successMessage, GetSystemTag());
    else
        Log(LogLevel::Warning, location, failureMessage);
    return accepted;
}
