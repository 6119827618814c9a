// The reference for the start-up benchmark: the least a Qt Widgets program does to put a
// window on the screen. An empty QWidget of the main window's designed client size, the
// default font, the same platform plugin, shown and painted once; the same trace switch
// (ZUBRIK_TRACE) marks when it is mapped and when its first paint has ended.
#include <QApplication>
#include <QWidget>

#include "platform/trace/frametrace.h"
#include "platform/trace/starttrace.h"

namespace {

class TracedApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        return NotifyTracingFirstFrame(receiver, event,
                                       [&] { return QApplication::notify(receiver, event); });
    }
};

} // namespace

int main(int argc, char **argv)
{
    TracePhase("main-entered");
    TracedApplication app(argc, argv);
    TracePhase("qapplication-made");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(643, 318);
    window.show();
    TracePhase("shown");
    const int rc = QApplication::exec();
    TracePhase("event-loop-ended");
    return rc;
}
