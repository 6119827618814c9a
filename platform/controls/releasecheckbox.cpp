/*
 * Emits its signal after each key or mouse release, once the base class has handled it.
 */
#include "platform/controls/releasecheckbox.h"

void TCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    QCheckBox::keyReleaseEvent(event);
    emit KeyReleased();
}

void TCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    QCheckBox::mouseReleaseEvent(event);
    emit MouseReleased();
}
