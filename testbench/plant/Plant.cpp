/*
 * Sets up a DTM for the simulated controller and builds the names of slots and channels. The setup
 * functions store addresses first and open communication second, and a refusal becomes an
 * exception, so a test stops at the step that failed.
 */
#include "testbench/plant/Plant.h"

#include <stdexcept>

namespace testbench {
namespace {

void Insist(bool done, const char* complaint)
{
    if (!done)
        throw std::runtime_error(complaint);
}

} // namespace

std::wstring SlotName(int slot)
{
    const std::wstring number = std::to_wstring(slot);
    // Pads to two digits: slot 5 gives "Rack 0 Slot 05" and 12 stays as it is. The slot must have
    // at most two digits, as the unsigned subtraction would wrap.
    return L"Rack 0 Slot " + std::wstring(2 - number.size(), L'0') + number;
}

std::wstring ChannelName(int slot, int channel)
{
    return SlotName(slot) + L" Channel " + std::to_wstring(channel);
}

void PointAt(Dtm& dtm, const Controller& controller)
{
    std::vector<std::pair<std::wstring, std::wstring>> items = {{L"IPAddress", Controller::Address},
                                                                {L"PortNumber", controller.PortText()}};
    // The DTM's own layout tells whether it has fields for head addresses; an item that it doesn't
    // mention is left out.
    const std::wstring layout = dtm.Item(L"LayoutDescription");
    for (const auto& [item, address] : {std::pair{L"IPAddressPrimary", HeadA}, {L"IPAddressSecondary", HeadB}}) {
        if (layout.find(item) != layout.npos)
            items.emplace_back(item, address);
    }
    Insist(dtm.Apply(items), "The DTM refused the controller's address");
}

void Link(Dtm& dtm, const Controller& controller)
{
    PointAt(dtm, controller);
    Insist(dtm.SetCommunication(), "The DTM can't reach the controller");
}

void LinkBelow(Dtm& head, IFdtCommunication* parent, int busAddress)
{
    Insist(head.Apply({{L"deviceAddress", std::to_wstring(busAddress)}}), "The head refused its station address");
    Insist(head.SetCommunication(parent), "The head refused its parent");
}

} // namespace testbench
