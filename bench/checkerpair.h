#pragma once

#include <QApplication>
#include <memory>

#include "checker/Unit2.h"
#include "platform/text/ansistring.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

// Two checker windows over one directory with the given word file, both shown: one to
// judge with the words of `ticked` (list rows) ticked, one to put text into as the reference.
struct CheckerPair
{
    CheckerPair(const AnsiString &searchFile, const std::vector<int> &ticked)
    {
        dir.Write("search.txt", searchFile);
        judged = std::make_unique<TForm2>(dir.Dir(), notices);
        reference = std::make_unique<TForm2>(dir.Dir(), notices);
        for (const int row : ticked)
            judged->CheckListBox1->SetChecked(row, true);
        judged->show();
        reference->show();
        QApplication::processEvents();
    }

    TempDir dir;
    RecordingNotifier notices;
    std::unique_ptr<TForm2> judged;
    std::unique_ptr<TForm2> reference;
};
