#pragma once

#include <QSize>

// The primary screen's full size, the taskbar or panels not subtracted.
QSize PrimaryScreenSize();
