/*
 * Reads a growing log file piece by piece, keeping the byte position between calls, and joins its
 * lines into records. A file that doesn't exist yet is followed from its beginning.
 */
#include "tests/support/system/LogFile.h"

#include <fstream>

LogFile::LogFile(std::filesystem::path path)
    : m_path(std::move(path)), m_position(exists(m_path) ? file_size(m_path) : 0)
{}

std::vector<std::string> LogFile::Take()
{
    std::ifstream file(m_path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(m_position));
    std::vector<std::string> records;
    // The position grows by one more than the line, for the newline that getline drops. Binary
    // mode keeps it in step with the file's bytes.
    for (std::string line; std::getline(file, line); m_position += line.size() + 1) {
        // A line "[x] Level: 1, A" starts a record "Level: 1, A". Other lines continue the record
        // before them, or are dropped if there is none yet.
        if (const size_t level = line.find("Level: "); line.starts_with('[') && level != line.npos)
            records.push_back(line.substr(level));
        else if (!records.empty())
            records.back() += '\n' + line;
    }
    return records;
}

std::vector<std::string> LogFile::TakeErrors()
{
    // Take moves the position past all records, so those of other levels are gone for later calls
    // too.
    std::vector<std::string> records = Take();
    std::erase_if(records, [](const std::string& record) { return !record.starts_with("Level: 1"); });
    return records;
}
