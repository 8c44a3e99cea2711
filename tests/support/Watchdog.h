#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <thread>

// Ends the program when a test takes too long, and shows where the thread that made the watchdog stands.
class Watchdog : public testing::EmptyTestEventListener {
public:
    Watchdog();

    // Gives the running test this long from now, in place of the usual minute.
    static void Allow(std::chrono::seconds time);

private:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;
    void Watch(const std::stop_token& stop) const;

    DWORD m_watchedThread = GetCurrentThreadId();
    std::jthread m_thread;
};
