#pragma once
// A stand-in for the real dialogs: records every message and answers file and font dialogs from a script.
#include "gui/Dialogs.h"

#include <QFont>
#include <QStringList>

class ScriptedDialogs final : public IDialogs
{
public:
    ScriptedDialogs() { Dialogs::Install(this); }
    ~ScriptedDialogs() override { Dialogs::Install(nullptr); }

    // The next file dialog answers Name; an empty Name stands for a cancelled dialog.
    void SetNextFileName(const QString& Name) { m_fileNames << Name; }
    // The next dialog for several files answers Names; an empty list stands for a cancelled dialog.
    void SetNextFileNames(const QStringList& Names) { m_fileNameLists << Names; }
    const QStringList& Messages() const { return m_messages; }
    // The kind of each message, in the same order.
    const QList<TMessageKind>& MessageKinds() const { return m_messageKinds; }
    QString LastMessage() const { return m_messages.value(m_messages.size() - 1); }
    // The informative text under each message (empty where there was none), in the same order.
    const QStringList& Explanations() const { return m_explanations; }
    QString LastExplanation() const { return m_explanations.value(m_explanations.size() - 1); }
    const QList<TFileDialogOptions>& FileDialogs() const { return m_fileDialogs; }
    // The next font dialog confirms Font; with none scripted it is cancelled.
    void SetNextFont(const QFont& Font) { m_fonts << Font; }
    // The fonts the font dialogs were opened on.
    const QList<QFont>& OfferedFonts() const { return m_offeredFonts; }

    // The next questions answer Yes until SetConfirmAnswer(false); each is recorded.
    void SetConfirmAnswer(bool Yes) { m_confirmAnswer = Yes; }
    const QStringList& Questions() const { return m_questions; }

    void ShowMessage(QWidget*, const QString& Text, TMessageKind Kind, const QString& Explanation) override
    {
        m_messages << Text;
        m_messageKinds << Kind;
        m_explanations << Explanation;
    }
    bool Confirm(QWidget*, const QString& Text) override
    {
        m_questions << Text;
        return m_confirmAnswer;
    }
    QString OpenFileName(QWidget*, const TFileDialogOptions& Options) override { return Answer(Options); }
    QString SaveFileName(QWidget*, const TFileDialogOptions& Options) override { return Answer(Options); }
    QString FolderName(QWidget*, const TFileDialogOptions& Options) override { return Answer(Options); }
    QStringList OpenFileNames(QWidget*, const TFileDialogOptions& Options) override
    {
        m_fileDialogs << Options;
        return m_fileNameLists.isEmpty() ? QStringList() : m_fileNameLists.takeFirst();
    }
    bool ChooseFont(QWidget*, QFont& Font) override
    {
        m_offeredFonts << Font;
        if (m_fonts.isEmpty())
            return false;
        Font = m_fonts.takeFirst();
        return true;
    }

private:
    QString Answer(const TFileDialogOptions& Options)
    {
        m_fileDialogs << Options;
        return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
    }

    QStringList m_messages, m_explanations, m_fileNames, m_questions;
    bool m_confirmAnswer = true;
    QList<QStringList> m_fileNameLists;
    QList<TMessageKind> m_messageKinds;
    QList<TFileDialogOptions> m_fileDialogs;
    QList<QFont> m_fonts, m_offeredFonts;
};
