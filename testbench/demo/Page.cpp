/*
 * Starts a new DTM by its short name, opens its parameter page in a host and pumps messages until
 * no page is open.
 */
#include "testbench/demo/Demo.h"

#include "testbench/plant/Plant.h"
#include "testbench/view_host/PageHost.h"

#include <iostream>

namespace testbench::demo {

void ShowPage(const std::string& dtmName)
{
    const std::map<std::string, const wchar_t*> progIds = {{"Ketlar", prog_id::Ketlar},
                                                           {"Ostrin", prog_id::Ostrin},
                                                           {"Brunmak", prog_id::Brunmak},
                                                           {"Halvex", prog_id::Halvex}};
    if (!progIds.contains(dtmName))
        throw std::runtime_error("there is no DTM " + dtmName);

    // The frame is declared first so that it is destroyed last: the DTM's destructor still uses
    // it.
    Frame frame;
    Dtm dtm(frame, progIds.at(dtmName));
    dtm.StartNew();
    PageHost host(frame);
    host.Open(dtm.As<IDtm>().Get(), FunctionCallDocument(ParameterViewFunction));
    std::cout << "The page of " << dtmName << " is open. Close it to end the demo." << std::endl;
    // A false result ends one wait but not the demo, so the wait starts again.
    while (!PumpUntil([&] { return host.OpenCount() == 0; })) {
    }
}

} // namespace testbench::demo
