#pragma once

#include <windows.h>

// Fails the running test and ends the program at once, with the reason and a backtrace of the given context.
[[noreturn]] void EndTestProgram(const char* reason, const CONTEXT& context);

// Makes a crash, a trapped check or an abort on any thread end the program that way, and never with a dialog.
void CatchFatalFaults();
