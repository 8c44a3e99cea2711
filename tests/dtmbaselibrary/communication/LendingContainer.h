#pragma once

#include "testbench/frame/Topology.h"
#include "tests/support/contracts/MockContainerServices.h"

// Makes the container hand out the DTMs of a frame's project, and expects each of them back.
class LendingContainer {
public:
    LendingContainer(MockContainerServices& container, testbench::Topology& project) : m_project(project)
    {
        ON_CALL(container, GetDTMForSystemTag).WillByDefault([this](const std::wstring& systemTag) {
            return m_project.Lend(systemTag);
        });
        ON_CALL(container, ReleaseDTMForSystemTag).WillByDefault([this](const std::wstring& systemTag) {
            EXPECT_TRUE(m_project.TakeBack(systemTag));
            return true;
        });
    }
    ~LendingContainer() { EXPECT_EQ(m_project.LentCount(), 0U); }

private:
    testbench::Topology& m_project;
};
