#pragma once

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "mainwindow/Unit1.h"

// The main window on `dir`'s library, shown in the middle of the library with two
// reply-number fields filled, made the first time it is asked for.
inline TForm1 &PagingWindow(std::unique_ptr<TForm1> &window, const std::string &dir)
{
    if (!window) {
        window = std::make_unique<TForm1>(dir);
        window->show();
        window->GoToAA(window->FAACount / 2);
        window->FAnchorEdits[1]->setText("12");
        window->FAnchorEdits[2]->setText("345");
        QApplication::processEvents();
    }
    return *window;
}

// A click on ">", to the view repainted; the run fails unless the next AA is shown with the
// numbers kept.
inline void PageTurn(benchmark::State &state, TForm1 &form)
{
    for (auto _ : state) {
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        form.Memo1->viewport()->repaint();
        QApplication::processEvents();
    }
    if (form.FieldText(1) != "12" || form.View().Count() == 0)
        state.SkipWithError("the page turn did not show the next AA with the fields kept");
}
