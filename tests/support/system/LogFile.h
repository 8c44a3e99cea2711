#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Follows the log of a DLL from its present end.
class LogFile {
public:
    explicit LogFile(std::filesystem::path path);

    // The records written since the last Take, each from "Level: " on.
    std::vector<std::string> Take();
    std::vector<std::string> TakeErrors();

private:
    std::filesystem::path m_path;
    std::uintmax_t m_position;
};
