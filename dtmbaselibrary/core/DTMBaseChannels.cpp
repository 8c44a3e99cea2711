/*
 * Creates the DTM's channels and passes the channel dictionary on to the frame; the dictionary
 * itself is kept by the implementation object.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/communication/Channel.h"
#include "dtmbaselibrary/core/DTMBaseImpl.h"

com::Ptr<IFdtChannel> CDTMBase::CreateChannel(const ChannelData& data)
{
    // The weak pointer keeps a channel from prolonging the DTM's life.
    return com::Make<CChannel>(
        ChannelOwner{weak_from_this(), Status(), Notification(), ContainerServices(), GetPersistenceManager()}, data);
}

void CDTMBase::AddChannel(const std::wstring& key, IFdtChannel& channel)
{
    m_impl->AddChannel(key, &channel);
}

com::Ptr<IChannelDictionaryLookup> CDTMBase::GetChannelDictionary()
{
    return m_impl->GetChannelDictionary();
}

void CDTMBase::ClearChannels()
{
    m_impl->ClearChannels();
}

HRESULT CDTMBase::_GetChannels(IChannelDictionaryLookup** result)
{
    // Detach passes the reference to the caller, who must release it. A refused call gives S_OK
    // and a null dictionary.
    return EntryPoint("CDTMBase::_GetChannels", DtmCall::DtmChannel, result, S_OK,
                      [&] { return GetChannelDictionary().Detach(); });
}
