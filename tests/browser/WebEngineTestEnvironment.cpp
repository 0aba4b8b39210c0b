#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

// One QApplication for the whole run, on the offscreen platform, with the web engine set up as the
// program sets it up (no sandbox as root) and without a GPU.
class WebEngineTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                ::geteuid() == 0 ? "--disable-gpu --no-sandbox" : "--disable-gpu");
        static int argc = 1;
        static char name[] = "talvora-browser-test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WebEngineTestEnvironment);

} // namespace
