#include "app/application.h"

#include "platform/trace/frametrace.h"
#include "platform/controls/messagebox.h"

namespace {

constexpr const char kCaption[] = "Zubrik";
constexpr const char kFailed[] = "予期しないエラーが発生しました";
constexpr const char kFailedEnding[] = "予期しないエラーが発生したため終了します";

} // namespace

ZubrikApplication::ZubrikApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZubrikApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return NotifyTracingFirstFrame(receiver, event,
                                       [&] { return QApplication::notify(receiver, event); });
    } catch (...) {
        ShowUnexpectedFailure(false);
        return false;
    }
}

void ShowUnexpectedFailure(bool fatal)
{
    try {
        ShowMessageOK(nullptr, QString::fromUtf8(kCaption),
                      QString::fromUtf8(fatal ? kFailedEnding : kFailed));
    } catch (...) {
        // Nothing more can be shown.
    }
}
