// A whole TalvoraBrowser for the process tests: the program's own window, started like the program (the
// start text on the command line), with a line protocol on standard input that plays the user's part:
// type an address and press Enter, click and turn the wheel in the page, resize, press the hand-over
// button, close the window; and reads back what the window and its page show. Every command gets one
// answer line on standard output, "=> ok ..." or "=> err ...".
#include "browser/CAddressBar.h"
#include "browser/CBrowserApp.h"
#include "browser/CHoverButton.h"
#include "browser/CMainFrame.h"
#include "browser/CMainToolBar.h"
#include "browser/CMorvaneBrowserView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWheelEvent>

#include <iostream>
#include <unistd.h>

namespace {

class Driver : public QObject
{
public:
    explicit Driver(CMainFrame& frame) : m_frame(frame), m_stdin(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_stdin, &QSocketNotifier::activated, this, &Driver::OnInput);
    }

private:
    void OnInput()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_stdin.setEnabled(false);
            return;
        }
        m_pending.append(buffer, static_cast<int>(n));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            std::cout << "=> " << Run(line).toStdString() << std::endl;
        }
    }

    QWidget* Page() const { return m_frame.View()->focusProxy(); }

    QString Run(const QString& line)
    {
        const QStringList words = line.split(' ');
        const QString command = words.value(0);
        const auto arg = [&](int i) { return words.value(i).toInt(); };
        if (command == "state")
            return QStringLiteral("ok %1 %2 %3 %4 %5")
                .arg(m_frame.IsMaster() ? 1 : 0)
                .arg(m_frame.Link().IsUp() ? 1 : 0)
                .arg(m_frame.Link().ListenPort())
                .arg(m_frame.width())
                .arg(m_frame.height());
        if (command == "navigate")
            return Navigate(words.value(1));
        if (command == "url")
            return QStringLiteral("ok ") + m_frame.View()->url().toString();
        if (command == "js")
            return QStringLiteral("ok ") + Script(line.section(' ', 1));
        if (command == "click" && Page()) {
            WaitForBoxes();
            QTest::mouseMove(Page(), QPoint(arg(1), arg(2)));
            QTest::mouseClick(Page(), Qt::LeftButton, Qt::NoModifier, QPoint(arg(1), arg(2)));
            return QStringLiteral("ok");
        }
        if (command == "wheel" && Page()) {
            const QPointF at(arg(1), arg(2));
            QWheelEvent wheel(at, Page()->mapToGlobal(at), QPoint(), QPoint(0, arg(3)), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Page(), &wheel);
            return QStringLiteral("ok");
        }
        if (command == "resize") {
            m_frame.resize(arg(1), arg(2));
            return QStringLiteral("ok");
        }
        if (command == "tool")
            return ToolButton(arg(1));
        if (command == "give") {
            WaitForBoxes();
            QTest::mouseClick(m_frame.AddressBar()->MasterButton(), Qt::LeftButton);
            return QStringLiteral("ok ") + m_frame.LastBoxText();
        }
        if (command == "box")
            return QStringLiteral("ok ") + m_frame.LastBoxText();
        if (command == "grab")
            return m_frame.grab().save(words.value(1)) ? QStringLiteral("ok")
                                                       : QStringLiteral("err not saved");
        if (command == "close") {
            QTimer::singleShot(0, &m_frame, &QWidget::close);
            return QStringLiteral("ok");
        }
        return QStringLiteral("err unknown command");
    }

    // Types the address into the address box and presses Enter, as the user does.
    QString Navigate(const QString& address)
    {
        WaitForBoxes();
        QLineEdit* edit = m_frame.AddressBar()->AddressBox()->lineEdit();
        m_frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_frame))
            return QStringLiteral("err window not active");
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, address);
        QTest::keyClick(edit, Qt::Key_Return);
        return QStringLiteral("ok");
    }

    // Clicks the tool bar's button of a command.
    QString ToolButton(int command)
    {
        WaitForBoxes();
        QAction* action = m_frame.ToolBar()->Action(static_cast<CMainToolBar::Command>(command));
        QWidget* button = action ? m_frame.ToolBar()->widgetForAction(action) : nullptr;
        if (!button)
            return QStringLiteral("err no button");
        QTest::mouseClick(button, Qt::LeftButton);
        return QStringLiteral("ok");
    }

    // A box that is up keeps the user from the window until it closes.
    static void WaitForBoxes()
    {
        QElapsedTimer clock;
        clock.start();
        while (QApplication::activeModalWidget() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    QString Script(const QString& script)
    {
        QString result = QStringLiteral("(none)");
        bool done = false;
        m_frame.View()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString();
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return result;
    }

    CMainFrame& m_frame;
    QSocketNotifier m_stdin;
    QByteArray m_pending;
};

} // namespace

int main(int argc, char** argv)
{
    CBrowserApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    Driver driver(*app.MainFrame());
    std::cout << "=> ok driver" << std::endl;
    return app.Run();
}
