/*
 * Plays two sessions against a simulated controller: plug in an instrument, start and link the
 * head's DTM, scan the channel, and read the instrument through a child DTM. The HartInstrument
 * that is plugged in also serves as the expected result, so the values read are compared with it.
 * Failed checks throw, which ends the session, and the DTMs' destructors then do the closing.
 */
#include "testbench/demo/Demo.h"

#include "testbench/child/ChildDtm.h"
#include "testbench/frame/Utf8.h"
#include "testbench/plant/Plant.h"

#include <bit>
#include <climits>
#include <iostream>
#include <numeric>
#include <sstream>

namespace testbench::demo {
namespace {

constexpr int Slot = 5;
constexpr int Channel = 3;
constexpr int MasterSlot = 2;
constexpr int StationAddress = 12;

constexpr std::uint8_t Bar = 7;
constexpr std::uint8_t Celsius = 32;
// Looked up with at(), so a reading in another unit throws. A transmitter with a new unit code
// needs an entry here.
const std::map<int, const char*> UnitNames = {{Bar, "bar"}, {Celsius, "degrees Celsius"}};

// Where the answers to commands 0 and 1 have their values.
constexpr size_t ManufacturerAt = 1;
constexpr size_t DeviceTypeAt = 2;
constexpr size_t DeviceIdAt = 9;
constexpr size_t PrimaryValueAt = 1;

template <class... Pieces>
void Say(const Pieces&... pieces)
{
    ((std::cout << "  ") << ... << pieces) << std::endl;
}

void Insist(bool holds, const std::string& complaint)
{
    if (!holds)
        throw std::runtime_error(complaint);
}

// Also wraps Connect and Disconnect, whose data is dropped, to turn a bad answer into an
// exception.
Bytes DataOf(const Answer& answer)
{
    Insist(answer.Ok(), (std::ostringstream() << "the instrument's DTM got " << answer).str());
    return answer.data;
}

// Reads big-endian from start to the end of the data, so the number must be the last field and at
// most four bytes long; higher bytes would be shifted out. The bytes 01 14 9F give 70815.
std::uint32_t NumberFrom(const Bytes& data, size_t start)
{
    return std::accumulate(data.begin() + static_cast<long>(start), data.end(), 0U,
                           [](std::uint32_t number, std::uint8_t byte) { return number << CHAR_BIT | byte; });
}

void Create(Dtm& dtm)
{
    dtm.StartNew();
    Say("Created \"", ToUtf8(ValueOf(dtm.Parameters(), L"//DtmDevice/@fdt:tag")), "\" with ", dtm.ChannelCount(),
        " channels.");
}

void Connect(Dtm& dtm, const Controller& controller)
{
    Link(dtm, controller);
    Say("Pointed it at the simulated controller, ", ToUtf8(Controller::Address), " port ", controller.Port(),
        ", which answers.");
}

void Scan(Dtm& head)
{
    // A scan without a result becomes an empty text, which fails the check below like a result
    // without an instrument.
    const std::wstring result = head.Scan(ChannelName(Slot, Channel)).value_or(L"");
    Insist(result.find(L"IdManufacturer") != result.npos, "the scan found no instrument");
    Say("Scanned ", ToUtf8(ChannelName(Slot, Channel)), ": found an instrument of manufacturer ",
        ToUtf8(ValueOf(result, L"//@hartident:manufacturerIdentificationCode")), ".");
}

// The head must be linked before this is called. The child DTM lives only in this function, so it
// is gone before the caller closes the head.
void Read(Frame& frame, Dtm& head, const HartInstrument& expected)
{
    ChildDtm instrument(frame);
    Insist(instrument.AttachTo(head.Channel(ChannelName(Slot, Channel))), "the channel refused the instrument's DTM");
    DataOf(instrument.Connect());
    Say("Connected to the instrument; the head is ", ToUtf8(head.State()), ".");

    const Bytes identity = DataOf(instrument.Command(hart_command::ReadIdentity));
    Insist(identity == expected.Identity(), "the identity is not the instrument's");
    Say("Identity: manufacturer ", +identity[ManufacturerAt], ", device type ", +identity[DeviceTypeAt],
        ", serial number ", NumberFrom(identity, DeviceIdAt), ".");

    const Bytes reading = DataOf(instrument.Command(hart_command::ReadPrimaryValue));
    // One byte of unit code and four of value make 5 bytes. Checked first because NumberFrom takes
    // whatever follows the unit.
    Insist(reading.size() == PrimaryValueAt + sizeof(float), "the primary value is incomplete");
    // The four bytes are the bits of an IEEE 754 float: 42 A3 00 00 becomes 0x42A30000, which is
    // 81.5.
    const auto value = std::bit_cast<float>(NumberFrom(reading, PrimaryValueAt));
    // Exact comparison works here because the bits travel unchanged, with no arithmetic that could
    // round them.
    Insist(value == expected.primaryValue, "the primary value is not the instrument's");
    Say("Primary value: ", value, " ", UnitNames.at(reading.front()), ".");
    DataOf(instrument.Disconnect());
}

} // namespace

void ReadBehindProfinetHead()
{
    std::cout << "A pressure transmitter behind a PROFINET head" << std::endl;
    const HartInstrument transmitter{.unitCode = Bar, .primaryValue = 4.2F};
    Controller controller;
    controller.AddProfinetHead(HeadA).Plug(Slot, Channel, transmitter);
    Frame frame;

    Dtm head(frame, prog_id::Ketlar);
    Create(head);
    Connect(head, controller);
    Scan(head);
    Read(frame, head, transmitter);
    // Saved before Close, which lets go of the DTM object.
    const Bytes project = head.Save();
    head.Close();
    Say("Saved the project (", project.size(), " bytes) and released the head.");

    Dtm reloaded(frame, prog_id::Ketlar);
    reloaded.StartFrom(project);
    // Saving again must give the same bytes as the project. Link is not called this time, so the
    // connection rests on the settings that were loaded.
    Insist(reloaded.Save() == project && reloaded.SetCommunication(), "the reloaded head has lost its settings");
    Say("Reloaded it; it reaches the controller with its stored settings.");
    reloaded.Close();
    Say("Released the head.");
}

void ReadBehindProfibusHead()
{
    std::cout << "A temperature transmitter behind a PROFIBUS master and a PROFIBUS head" << std::endl;
    const HartInstrument transmitter{.deviceType = 21, .deviceId = 70815, .unitCode = Celsius, .primaryValue = 81.5F};
    Controller controller;
    // The head's DTM is later linked with the same master slot and station address; they must
    // agree for its requests to arrive here.
    controller.AddProfibusHead(MasterSlot, StationAddress).Plug(Slot, Channel, transmitter);
    Frame frame;

    Dtm master(frame, prog_id::Brunmak);
    Create(master);
    Connect(master, controller);
    Dtm head(frame, prog_id::Halvex);
    Create(head);
    LinkBelow(head, master.Communication(SlotName(MasterSlot)).Get(), StationAddress);
    Say("Placed it at station address ", StationAddress, " below the master's ", ToUtf8(SlotName(MasterSlot)), ".");
    Scan(head);
    Read(frame, head, transmitter);
    // The head goes first because it communicates through the master's channel.
    head.Close();
    master.Close();
    Say("Released the head and the master.");
}

} // namespace testbench::demo
