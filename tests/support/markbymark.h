#pragma once

#include "checker/Unit2.h"
#include "checker/richview.h"
#include "support/literalmarks.h"

// Applies the judge to `form` as the four operations per mark of the walk, one by one.
inline void JudgeMarkByMark(TForm2 &form)
{
    RichView &view = form.View();
    const AnsiString bytes = view.ReadViewText();
    view.SelectAllText();
    view.SetSelectionStyle({});
    view.SetSelectionColor(clBlack);
    for (const CharacterMark &mark : literal::Marks(bytes, form.TickedWords())) {
        view.SetSelectionStart(mark.Offset);
        view.SetSelectionLength(mark.Length);
        view.SetSelectionStyle(FontStyle::Bold);
        view.SetSelectionColor(clRed);
    }
}
