#pragma once

#include <memory>

#include "listwindow/Unit3.h"
#include "listwindow/aapager.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/listlink.h"

// Joins the main window and the AA list, which know each other only through these two
// interfaces. The list window is made the first time it is shown.
class ListAdapter final : public ListLink, public AAPager
{
public:
    ListAdapter(AnsiString dir, TForm1 &main) : dir_(std::move(dir)), main_(main) {}

    void ShowList(bool stayOnTop) override;
    void SetListStayOnTop(bool on) override;
    void HideList() override;
    const SettingsWindow *ListBounds() const override { return list_.get(); }

    int AACount() const override { return main_.FAACount; }
    int CurrentAA() const override { return main_.FCurrentAA; }
    void ShowAAFromList(int index) override { main_.GoToAA(index); }
    void ReturnToMain() override { main_.ActivateForReply(); }

    TForm3 *List() { return list_.get(); }

private:
    AnsiString dir_;
    TForm1 &main_;
    std::unique_ptr<TForm3> list_;
};
