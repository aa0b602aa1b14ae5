#pragma once
// What the three file windows (XoR, BlowFish, Rijndael) share: a source, a target and a key edit;
// the action controls that the enabling rule switches; browse buttons and menu items with their
// dialogs, and files dropped on the window; "Очистити" and "Вихід"; and the checks, busy cursor and
// "Готово!" around a job. A window supplies its controls, the rules in which it differs, and the
// call to its engine.
#include "ciphers/OpenSslCommand.h"
#include "common/FileJobRefusal.h"
#include "common/Progress.h"
#include "common/SecureWipe.h"
#include "gui/Dialogs.h"
#include "gui/ErrorExplanations.h"
#include "gui/LongJob.h"
#include "gui/WindowPlacement.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenuBar;

class TFileJobForm : public QDialog
{
    Q_OBJECT
public:
    ~TFileJobForm() override;

    // What the default handler tells beside a component's message: the length of the typed key.
    [[nodiscard]] TErrorFacts ErrorFacts() const;

protected:
    // Where the windows differ.
    struct TRules
    {
        TFormBorder Border;                // XoR is sizeable, with minimize and maximize boxes
        TNameCheck NameCheck;              // equal source and target texts refused before the source is looked for
        QString NotFound;                  // a missing source
        QString NotFoundFromEncryptButton; // a missing source, when the encrypt button started the action
        QString CancelledFromMenu;         // a file dialog cancelled from a menu item; the buttons say kNoFileChosen
        bool ClearsKey;                    // "Очистити" empties the key edit too
        bool DialogsKeepChoice;            // a dialog proposes the name last chosen in it
    };

    // The controls the shared handlers use. XoR has one action (its button and N7), so no decrypt controls.
    struct TControls
    {
        QLineEdit* from1;
        QLineEdit* to1;
        QLineEdit* keyword;
        QAbstractButton* EncryptButton;
        QAbstractButton* DecryptButton = nullptr;
        QAction* N7;                     // encrypt
        QAction* N8 = nullptr;           // decrypt
        QAction* N3;                     // choose source
        QAction* N4;                     // choose target
        QAction* N6;                     // close
        QAction* N10;                    // clear
        QAction* AgeItem = nullptr;      // opens the age window (the block cipher windows)
        QAction* SecurityItem = nullptr; // the note on ECB (the block cipher windows)
        QMenuBar* MainMenu1;
    };

    // One encryption or decryption, handed to the window's engine.
    struct TFileJob
    {
        bool Encrypt;
        TSecretBytes KeyText; // Windows-1251 bytes
        std::string Input, Output;
    };

    // Where an action was started from; some messages differ between a button and its menu item.
    enum class TSource { Button, Menu };

    TFileJobForm(const TRules& Rules, QWidget* parent);

    // Called by the window's constructor once its form is set up: connects the shared handlers,
    // places the menu and runs FormCreate.
    void Wire(const TControls& Controls);

    // The checks of an action in the window's order, then the job and "Готово!" (or "Скасовано"). A
    // second start, delivered while the job runs, is ignored.
    void RunFileAction(bool Encrypt, TSource Source);
    void ChooseSource(TSource Source);
    void ChooseTarget(TSource Source);

    // The openssl command for a key text (Windows-1251 bytes) and two names, from the window's engine.
    using TOpenSslCommandMaker = std::function<Ciphers::TOpenSslCommand(
        std::string_view KeyText, std::string_view Input, std::string_view Output)>;
    // Shows Make's command for the typed key, the source and the target, each empty name as a placeholder.
    void ShowOpenSslCommand(const TOpenSslCommandMaker& Make);

    // Runs Job with the window's engine, on the job's worker thread: it touches no widget. Engine
    // errors propagate to the default handler.
    virtual void ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress) = 0;

    // Runs Job on any component with SetKeyText, EncryptFile, DecryptFile and OnProgress.
    template <class TComponent>
    static void RunJob(TComponent& Component, const TFileJob& Job, const TProgressCallback& OnProgress)
    {
        const TAttachedProgress attached(Component, OnProgress);
        Component.SetKeyText(Job.KeyText);
        if (Job.Encrypt)
            Component.EncryptFile(Job.Input, Job.Output);
        else
            Component.DecryptFile(Job.Input, Job.Output);
    }

protected slots:
    void from1Change();
    void N3Click();
    void N4Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N10Click();
    void AgeItemClick();

private:
    void FormCreate();
    void SetActionsEnabled(bool Enabled);
    // Runs Dialog; a chosen name fills Edit (and is kept when the window's dialogs keep it), a
    // cancel is reported in the source's words.
    using TRunFileDialog = QString (IDialogs::*)(QWidget*, const TFileDialogOptions&);
    void ChooseFile(TFileDialogOptions& Dialog, TRunFileDialog Run, QLineEdit* Edit, TSource Source);
    // A name chosen in Dialog, or dropped on the window, fills Edit.
    void TakeFile(TFileDialogOptions& Dialog, QLineEdit* Edit, const QString& Name);
    // A file dropped on the target edit fills it; dropped anywhere else, it fills the source.
    void AcceptFileDrops();
    void SourceDropped(const QString& Name);
    void TargetDropped(const QString& Name);
    // True, after the message, when the action must stop before the key is converted.
    [[nodiscard]] bool Refused(bool Encrypt, TSource Source, const std::string& Input, const std::string& Output);
    // A source in the age format is no cipher text of this window: a key would only be called wrong. True
    // when it is one; the user was asked whether to open it in the age window, and it opened if so.
    [[nodiscard]] bool OfferedAgeWindow(const std::string& Input);

    TRules m_rules;
    TControls m_controls{};
    // Open1 has no filter and, with no name yet, starts in the current directory; Save1 proposes "1.txt".
    TFileDialogOptions Open1;
    TFileDialogOptions Save1;
};
