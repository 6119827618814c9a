#pragma once

#include <QApplication>
#include <QEventLoop>
#include <memory>

#include "platform/controls/windowfont.h"

// A window benchmark's application object: the offscreen platform unless another is set,
// and the window font chosen as the program chooses it.
inline std::unique_ptr<QApplication> MakeBenchApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    SetUpWindowFont();
    return app;
}

// A set-up several benchmarks share, made the first time one of them asks for it. Its
// windows must go before the application object does, so main() ends with Release(),
// which tears down what was made and makes nothing.
template <typename T> class SharedSetup
{
public:
    T &operator*()
    {
        if (!value_)
            value_ = std::make_unique<T>();
        return *value_;
    }
    T *operator->() { return &**this; }
    void Release() { value_.reset(); }

private:
    std::unique_ptr<T> value_;
};

// Handles the events until `done` holds, waking as each event comes (a queued call from a
// worker thread among them), so that nothing waits for a polling interval.
template <typename Done> void WaitUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
