#pragma once

#include <QLabel>
#include <QLineEdit>

// The text a single-line field holds after its text went from `before` to `after`: of what
// was inserted, only the part before its first line break (CR, LF, or a Unicode line or
// paragraph separator) is kept, as a single-line field on the board keeps it.
QString SingleLineEdit(const QString &before, const QString &after);

// A single-line edit with a label at its left: the label's right edge 3 pixels left of
// the field, centred on it vertically, placed again whenever either changes size or the
// field moves, and shown and hidden with the field.
class TLabeledEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TLabeledEdit(QWidget *parent);

    QLabel *EditLabel() const { return label_; }
    int LabelSpacing() const { return 3; }

    // Places the label at once; a field that is hidden gets its move and resize events only
    // when it is next shown.
    void PlaceLabel();

signals:
    // Once for every real change of the text, typed or set, and never when the text is set
    // to what it already is; its receivers have finished before the setting returns. The
    // text never holds a line break (SingleLineEdit).
    void Changed();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TextChanged(const QString &text);

    QLabel *label_;
    QString lastText_;
};
