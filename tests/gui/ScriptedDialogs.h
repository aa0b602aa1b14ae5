#pragma once
// A stand-in for the real dialogs: records every message and answers file dialogs from a script.
#include "Dialogs.h"

#include <QStringList>

class ScriptedDialogs final : public IDialogs
{
public:
    ScriptedDialogs() { Dialogs::Install(this); }
    ~ScriptedDialogs() override { Dialogs::Install(nullptr); }

    // The next file dialog answers Name; an empty Name stands for a cancelled dialog.
    void SetNextFileName(const QString& Name) { m_fileNames << Name; }
    const QStringList& Messages() const { return m_messages; }
    QString LastMessage() const { return m_messages.value(m_messages.size() - 1); }
    const QList<TFileDialogOptions>& FileDialogs() const { return m_fileDialogs; }

    void ShowMessage(QWidget*, const QString& Text) override { m_messages << Text; }
    QString OpenFileName(QWidget*, const TFileDialogOptions& Options) override { return Answer(Options); }
    QString SaveFileName(QWidget*, const TFileDialogOptions& Options) override { return Answer(Options); }

private:
    QString Answer(const TFileDialogOptions& Options)
    {
        m_fileDialogs << Options;
        return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
    }

    QStringList m_messages, m_fileNames;
    QList<TFileDialogOptions> m_fileDialogs;
};
