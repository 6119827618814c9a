#include "platform/controls/releasecheckbox.h"

void TCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    QCheckBox::keyReleaseEvent(event);
    if (OnKeyUp)
        OnKeyUp();
}

void TCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    QCheckBox::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp();
}
