// Input for the toolkit tests: real Qt events sent through the application, so they take the path user
// input takes (the VCL dispatch, the key state, the widget), and answers for modal windows.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <memory>

namespace vuvo::testing_qt {

inline void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString(), bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

inline void PressKey(QWidget* target, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(target, QEvent::KeyPress, key, modifiers, text);
    SendKey(target, QEvent::KeyRelease, key, modifiers, text);
}

// One wheel step of delta (120 a notch; negative towards the user).
inline void SendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF pos(2, 2);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint pos = QPoint(2, 2)) {
    SendMouse(target, QEvent::MouseButtonPress, pos);
    SendMouse(target, QEvent::MouseButtonRelease, pos);
}

// Runs act on the next modal window of type T once its loop runs. Polls a few hundred times at most, so a
// window that never opens cannot keep the test busy.
template <class T>
void OnNextModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window && ++*tries < 500) return;
        timer->stop();
        timer->deleteLater();
        if (window) act(window);
    });
    timer->start();
}

}  // namespace vuvo::testing_qt
