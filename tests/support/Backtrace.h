#pragma once

#include <windows.h>

#include <filesystem>

// The file of the module that holds an address; empty if there is none.
std::filesystem::path ModuleAt(const void* address);

// Prints one line "  at MODULE+0xOFFSET" for each frame. `./dev test` turns them into functions and lines.
void PrintBacktrace(CONTEXT context);
