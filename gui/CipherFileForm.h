#pragma once
// What the two file cipher windows share: a source, a target and a key edit, an encrypt and a
// decrypt control on a button and a menu item each, browse buttons and menu items, "Очистити"
// and "Вихід". A window supplies its controls, its texts and the call to its cipher component.
#include <QDialog>
#include <QString>
#include <string>

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenuBar;

class TCipherFileForm : public QDialog
{
    Q_OBJECT
public:
    ~TCipherFileForm() override;

    // The texts in which the windows differ.
    struct TTexts
    {
        QString NotFoundFromEncryptButton; // a missing source, when the encrypt button started the action
        QString CancelledFromMenu;         // a file dialog cancelled from a menu item
        bool ComparesNames;                // equal source and target texts are refused before the source is looked for
    };

protected:
    // Where an action was started from; some messages differ between a button and its menu item.
    enum class TSource { Button, Menu };

    struct TControls
    {
        QLineEdit* from1;
        QLineEdit* to1;
        QLineEdit* keyword;
        QAbstractButton* EncryptButton;
        QAbstractButton* DecryptButton;
        QAction* N7; // encrypt
        QAction* N8; // decrypt
        QAction* N3; // choose source
        QAction* N4; // choose target
        QAction* N6; // close
        QAction* N10; // clear
        QMenuBar* MainMenu1;
    };

    // One encryption or decryption, handed to the window's component.
    struct TFileJob
    {
        bool Encrypt;
        std::string KeyText; // Windows-1251 bytes
        std::string Input, Output;
    };

    TCipherFileForm(const TTexts& Texts, QWidget* parent);

    // Called by the window's constructor once its form is set up: connects the shared handlers,
    // places the menu and runs FormCreate.
    void Wire(const TControls& Controls);

    // The steps of encrypt and decrypt up to the component call, then "Готово!". A second start,
    // delivered while a long file keeps the window alive, is ignored.
    void RunFileAction(bool Encrypt, TSource Source);
    void ChooseSource(TSource Source);
    void ChooseTarget(TSource Source);

    // Schedules Job.KeyText in the component and runs the file operation; component errors propagate.
    virtual void ProcessFile(const TFileJob& Job) = 0;

    // Runs Job on any component with SetKeyText, EncryptFile and DecryptFile.
    template <class TComponent>
    static void RunJob(TComponent& Component, const TFileJob& Job)
    {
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

private:
    void FormCreate();
    void SetActionsEnabled(bool Enabled);
    [[nodiscard]] QString CancelledMessage(TSource Source) const;
    // True, after the message, when the action must stop before the key is scheduled.
    [[nodiscard]] bool Refused(bool Encrypt, TSource Source, const std::string& Input, const std::string& Output);

    TTexts m_texts;
    TControls m_controls{};
    bool m_running = false;
};
