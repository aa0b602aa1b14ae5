// CaptionBaselines.cpp: captions moved onto the baseline of the edits they name.
#include "gui/CaptionBaselines.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>

namespace {

// The widget that draws the edit's text: spin and combo boxes draw it with a line edit inside.
const QWidget* TextLineOf(const QWidget* Edit)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(Edit))
        return combo->lineEdit();
    if (qobject_cast<const QAbstractSpinBox*>(Edit))
        return Edit->findChild<QLineEdit*>();
    if (qobject_cast<const QLineEdit*>(Edit) || qobject_cast<const QPlainTextEdit*>(Edit) ||
        qobject_cast<const QTextEdit*>(Edit))
        return Edit;
    return nullptr;
}

bool OnSameRow(const QWidget* Label, const QWidget* Edit)
{
    const QRect label(Label->mapTo(Label->window(), QPoint(0, 0)), Label->size());
    const QRect edit(Edit->mapTo(Edit->window(), QPoint(0, 0)), Edit->size());
    return label.top() <= edit.bottom() && edit.top() <= label.bottom();
}

// A caption beside a box of three lines or more (a key memo) is set level with the box's middle by
// the form, not with its first line.
bool HoldsFewLines(const QWidget* Edit)
{
    return Edit->height() < 3 * Edit->fontMetrics().lineSpacing();
}

} // namespace

int CaptionBaseline(const QWidget* Label, const QWidget* Form)
{
    const auto* label = qobject_cast<const QLabel*>(Label);
    if (!label)
        return -1;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect box = label->contentsRect().adjusted(0, label->margin(), 0, -label->margin());
    int top = box.top() + (box.height() - metrics.height()) / 2;
    if (label->alignment() & Qt::AlignTop)
        top = box.top();
    else if (label->alignment() & Qt::AlignBottom)
        top = box.bottom() + 1 - metrics.height();
    return label->mapTo(Form, QPoint(0, top + metrics.ascent())).y();
}

// A line edit centres one text line in what its frame leaves, as its painting does; a text box
// reports where its caret stands, a box one line high, which for an empty box is its first line.
int EditBaseline(const QWidget* Edit, const QWidget* Form)
{
    const QWidget* line = TextLineOf(Edit);
    if (!line)
        return -1;
    const QFontMetrics metrics = line->fontMetrics();
    int top = 0;
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(line)) {
        QStyleOptionFrame frame;
        frame.initFrom(lineEdit);
        frame.rect = lineEdit->contentsRect();
        frame.lineWidth =
            lineEdit->hasFrame() ? lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, lineEdit) : 0;
        frame.state |= QStyle::State_Sunken;
        const QRect text = lineEdit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, lineEdit)
                               .marginsRemoved(lineEdit->textMargins());
        top = text.y() + (text.height() - metrics.height() + 1) / 2;
    } else {
        const QRect caret = const_cast<QWidget*>(line)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        top = caret.top() + (caret.height() - metrics.height()) / 2;
    }
    return line->mapTo(Form, QPoint(0, top + metrics.ascent())).y();
}

namespace {

void AlignNow(QWidget* Form)
{
    for (QLabel* label : Form->findChildren<QLabel*>()) {
        QWidget* edit = label->buddy();
        if (!edit || !TextLineOf(edit) || !HoldsFewLines(edit) || !OnSameRow(label, edit))
            continue;
        const int editBaseline = EditBaseline(edit, Form);
        const int labelBaseline = CaptionBaseline(label, Form);
        if (editBaseline >= 0 && labelBaseline >= 0)
            label->move(label->x(), label->y() + editBaseline - labelBaseline);
    }
}

// Spin and combo boxes place their inner line edit, and text boxes their page, only when they are
// first resized, which happens as the window is shown: the captions are moved then, once.
class TAlignOnFirstShow : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Watched == parent()) {
            AlignNow(static_cast<QWidget*>(Watched));
            deleteLater();
            Watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void AlignCaptionsToEdits(QWidget* Form)
{
    Form->installEventFilter(new TAlignOnFirstShow(Form));
}
