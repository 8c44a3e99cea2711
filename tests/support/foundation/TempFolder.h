/*
 * Gives a test a folder of its own under the system's temporary folder, named by a new GUID, and
 * reads and writes files there byte for byte. The folder lives as long as the object, so paths
 * taken from it must not be used afterwards.
 */
#pragma once

#include "dtmbaselibrary/foundation/IdGenerator.h"

#include <filesystem>
#include <fstream>

// An empty folder that is removed with all in it.
class TempFolder {
public:
    TempFolder() { std::filesystem::create_directories(m_path); }
    // A copy would share the path, and the first of the two to die would remove the other's files.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        // With an error code remove_all reports a failure, such as a file still open, without
        // throwing; an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::wstring Path() const { return m_path.wstring(); }
    std::wstring Path(const std::wstring& name) const { return (m_path / name).wstring(); }

    std::wstring Write(const std::wstring& name, std::string_view bytes) const
    {
        std::filesystem::create_directories((m_path / name).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned. An existing file is replaced.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return Path(name);
    }

    std::string Read(const std::wstring& name) const
    {
        std::ifstream file(m_path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    std::filesystem::path m_path = std::filesystem::temp_directory_path() / CIdGenerator::CreateGuidString();
};
