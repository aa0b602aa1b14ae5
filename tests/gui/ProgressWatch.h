#pragma once
// A window's progress window, watched while its job runs and, if asked, cancelled.
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Watches for the progress window while a job runs and, if asked, presses its Cancel (or Esc).
class TProgressWatch : public QObject
{
public:
    enum class TAct { Watch, PressCancel, PressEscape };

    TProgressWatch(QWidget& Owner, TAct Act) : m_owner(Owner), m_act(Act)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        m_timer.start(5);
    }
    [[nodiscard]] bool Seen() const { return m_seen; }
    [[nodiscard]] QString Text() const { return m_text; }

private:
    void Look()
    {
        auto* progress = m_owner.findChild<QProgressDialog*>("JobProgress");
        if (!progress || !progress->isVisible() || m_acted)
            return;
        m_seen = true;
        m_text = progress->labelText();
        if (m_act == TAct::Watch)
            return;
        m_acted = true;
        if (m_act == TAct::PressEscape)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    }

    QWidget& m_owner;
    TAct m_act;
    QTimer m_timer;
    bool m_seen = false, m_acted = false;
    QString m_text;
};
