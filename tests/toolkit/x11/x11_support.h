// What the checks on a real X server share: pumping events for a while or until something holds, xdotool,
// the folder the screen grabs are kept in, and which window manager (if any) runs.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

namespace vuvo::x11_support {

inline void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Generous for a loaded machine: the checks wait on what they need, so a quiet one never waits this long.
constexpr int kX11WaitMs = 120000;

inline bool WaitFor(const std::function<bool()>& done, int ms = kX11WaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs xdotool and waits for it.
inline void XDoTool(const QStringList& args) {
    QProcess tool;
    tool.start("xdotool", args);
    ASSERT_TRUE(tool.waitForFinished(kX11WaitMs)) << "xdotool did not finish within two minutes";
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

inline QString OutputDir() {
    QString dir = qEnvironmentVariable("PIMOLA_TEST_OUTPUT_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath() + "/pimola-test-output";
    QDir().mkpath(dir);
    return dir;
}

// The window manager run-xvfb started ("openbox"), or empty on a bare server.
inline QString WindowManager() { return qEnvironmentVariable("PIMOLA_XVFB_WM"); }

// A grab's file name for this run: "name.png" bare, "name-openbox.png" under openbox.
inline QString GrabPath(const QString& name) {
    const QString wm = WindowManager();
    return OutputDir() + "/" + name + (wm.isEmpty() ? QString() : "-" + wm) + ".png";
}

}  // namespace vuvo::x11_support
