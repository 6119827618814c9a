/*
 * Makes the list window on the first ShowList; until then, hiding it or changing its band does
 * nothing.
 */
#include "app/listadapter.h"

void ListAdapter::ShowList(bool stayOnTop)
{
    if (!list_)
        list_ = std::make_unique<TForm3>(dir_, *this, main_);
    list_->SetStayOnTop(stayOnTop);
    list_->BringToFront();
}

void ListAdapter::SetListStayOnTop(bool on)
{
    if (list_)
        list_->SetStayOnTop(on);
}

void ListAdapter::HideList()
{
    if (list_)
        list_->hide();
}
