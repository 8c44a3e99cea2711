#pragma once

#include <string>

namespace testbench {

class ApartmentThread;

enum class Protocol { Hart, Profibus };

// What becomes of a parameter document that the parent writes into the child.
enum class ParameterWrites { Stored, Refused, AcceptedButIgnored };

// What kind of DTM a ChildDtm is.
struct ChildOptions {
    Protocol protocol = Protocol::Hart;
    unsigned address = 0;      // the HART polling address or the PROFIBUS station address
    bool ownThread = false;    // mind the limit that ApartmentThread states
    bool offersEvents2 = true; // IFdtCommunicationEvents2, as an FDT 1.2.1 DTM does
    bool offersParameters = true;
    ParameterWrites parameterWrites = ParameterWrites::Stored;
    std::wstring tag = L"TT-101";
    std::wstring name = L"Temperature transmitter";
    std::wstring communicationType = L"required"; // of its bus category; empty leaves the entry out
    // An apartment of another thread that the child lives in, in place of one of its own. It must outlive the child.
    ApartmentThread* apartment = nullptr;
};

} // namespace testbench
