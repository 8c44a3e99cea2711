/*
 * Runs both reading demos when no argument is given, or opens a page for "view", and reports a
 * std::exception as a message and a failing exit code.
 */
#include "testbench/demo/Demo.h"

#include <iostream>

int main(int count, char** arguments)
{
    using namespace testbench::demo;
    const std::string command = count > 1 ? arguments[1] : "";
    try {
        if (command == "view") {
            ShowPage(count > 2 ? arguments[2] : "Ostrin");
        } else if (command.empty()) {
            ReadBehindProfinetHead();
            ReadBehindProfibusHead();
            std::cout << "All steps succeeded." << std::endl;
        } else {
            // Thrown so that a wrong command ends like a failed step.
            throw std::runtime_error("usage: demo [view [Ketlar|Ostrin|Brunmak|Halvex]]");
        }
    } catch (const std::exception& error) {
        std::cerr << "FAILED: " << error.what() << std::endl;
        return EXIT_FAILURE;
    }
}
