/*
 * Plays two program starts inside one process by creating CSingleInstance objects that share a key
 * or hold different ones. The tests call App() before creating them, and take fresh keys so that
 * neither another test nor a running program can already hold the one asked for.
 */
#include "app/CSingleInstance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QCoreApplication& App()
{
    // QCoreApplication keeps using argc and argv after construction, so both must live as long as
    // the static app object.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

QString UniqueKey()
{
    return QUuid::createUuid().toString();
}

TEST(SingleInstance, SecondStartAsksTheFirstToShow)
{
    App();
    const QString key = UniqueKey();
    CSingleInstance first(key);
    ASSERT_TRUE(first.TryBecomeFirst());
    QSignalSpy shown(&first, &CSingleInstance::ShowRequested);

    CSingleInstance second(key);
    EXPECT_FALSE(second.TryBecomeFirst());
    // wait() runs the event loop, without which the request from second could not be delivered to
    // first.
    EXPECT_TRUE(shown.wait(2000));
}

TEST(SingleInstance, SeparateKeysRunSideBySide)
{
    App();
    CSingleInstance a(UniqueKey());
    CSingleInstance b(UniqueKey());
    EXPECT_TRUE(a.TryBecomeFirst());
    EXPECT_TRUE(b.TryBecomeFirst());
}

TEST(SingleInstance, TheKeyIsFreeAgainAfterTheFirstEnds)
{
    App();
    const QString key = UniqueKey();
    {
        CSingleInstance first(key);
        ASSERT_TRUE(first.TryBecomeFirst());
    }
    CSingleInstance next(key);
    EXPECT_TRUE(next.TryBecomeFirst());
}

} // namespace
