#pragma once

#include <QListWidget>

// Makes every item of a list with tick boxes `height` pixels high, whatever its font
// asks for, with each tick box drawn whole inside its item: the style's box is scaled
// down to fit where it would be taller than the item.
void SetCheckListItemHeight(QListWidget *list, int height);
