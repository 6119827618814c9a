#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

// A status bar whose panels are labels, each drawn with its sunken frame whole inside
// the bar, also at a bar as low as 18 pixels.
class TStatusBar : public QStatusBar
{
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    // Adds `panel` after the others; a stretch of 1 lets it reach the bar's right end.
    void AddPanel(QLabel *panel, int stretch = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QLabel *> panels_;
};
