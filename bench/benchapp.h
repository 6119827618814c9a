#pragma once

#include <QApplication>
#include <memory>

#include "platform/windowfont.h"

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
