#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"

#include <string>
#include <vector>

// Posted: the request is made later, on the frame's thread.
enum class Delivery { Direct, Posted };

// What a DTM asks of its frame. Any thread that has entered COM may use it, and the interfaces that it returns are
// valid on that thread only. Only the last three operations throw; the others log a failure and return false or
// nothing.
class IContainerServices {
public:
    virtual ~IContainerServices() = default;

    // Null while the DTM has no frame.
    virtual com::Ptr<IFdtContainer> GetContainerGIT() = 0;

    virtual bool OpenActiveXRequest(const std::wstring& functionCall) = 0;
    virtual bool CloseActiveXRequest(const std::wstring& invokeId, Delivery delivery) = 0;
    // Returns the frame's answer.
    virtual std::wstring UserDialog(const std::wstring& document) = 0;

    // Not counted: nested locks go through CPersistenceManager.
    virtual bool LockDataSet() = 0;
    virtual bool UnlockDataSet() = 0;

    // Every DTM obtained must be given back under the same system tag.
    virtual com::Ptr<IDtm> GetDTMForSystemTag(const std::wstring& systemTag) = 0;
    virtual bool ReleaseDTMForSystemTag(const std::wstring& systemTag) = 0;
    virtual bool IsProtocolRequired(const std::wstring& childSystemTag, const std::wstring& protocolId) = 0;
    // The system tags of the DTMs that the frame's topology lists below any DTM. The protocol id goes to the frame as
    // the client gave it.
    virtual std::vector<std::wstring> GetLinkedDTMs(const std::wstring& systemTag, const std::wstring& protocolId) = 0;

    // The DTMs below a channel of our own, which is named by its key in the channel dictionary.
    // The dictionary belongs to the frame's thread, and so do these three.
    virtual std::vector<std::wstring> GetChildren(const std::wstring& channelName) = 0;
    virtual void DeleteChild(const std::wstring& channelName, const std::wstring& child) = 0;
    virtual std::wstring CreateChild(const std::wstring& channelName, const std::wstring& child) = 0;
};
