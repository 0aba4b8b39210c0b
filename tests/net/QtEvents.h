#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// The queued deliveries of the links need an application object and a spinning event loop. The
// application lives from the first test to the last, and is gone before the process exits.
class QtAppEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_logHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_logHome->path().toUtf8()); // log lines stay out of the user's folder
        m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    void TearDown() override
    {
        m_app.reset();
        m_logHome.reset();
    }

private:
    int m_argc = 1;
    char m_name[10] = "net_links";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<QTemporaryDir> m_logHome;
};

inline testing::Environment* const kQtAppEnvironment =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment);

inline void EnsureApplication()
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
}

// Processes events until done() holds or 20 s pass (a guard against hanging, not a speed check).
inline bool SpinUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Processes the events that arrive within a short while, to show that nothing more comes.
inline void SpinFor(std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
