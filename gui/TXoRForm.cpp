// TXoRForm.cpp: the "XoR" window's controls and the XOR file copy behind them.
#include "gui/TXoRForm.h"

#include "ciphers/XorFile.h"
#include "common/Cp1251.h"
#include "common/Texts.h"
#include "gui/DefaultHandler.h"
#include "gui/QtText.h"
#include "ui_TXoRForm.h"

// Unlike the cipher windows this one is sizeable, with minimize and maximize boxes; it compares the
// two names as texts, says "!" for every missing source, keeps the key on "Очистити", and its
// dialogs propose the name last chosen.
TXoRForm::TXoRForm(QWidget* parent)
    : TFileJobForm({.Border = TFormBorder::Sizeable,
                    .NameCheck = kXorNameCheck,
                    .NotFound = UiText(Texts::kFileNotFoundExclaimed),
                    .NotFoundFromEncryptButton = UiText(Texts::kFileNotFoundExclaimed),
                    .CancelledFromMenu = UiText(Texts::kNoFileChosen),
                    .ClearsKey = false,
                    .DialogsKeepChoice = true},
                   parent)
    , m_ui(std::make_unique<Ui::TXoRForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TXoRForm::N7Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, Guarded(this, &TXoRForm::Button3Click));
    connect(m_ui->Button4, &QPushButton::clicked, this, Guarded(this, &TXoRForm::Button4Click));
    Wire({.from1 = m_ui->from1,
          .to1 = m_ui->to1,
          .keyword = m_ui->keyword,
          .EncryptButton = m_ui->Button1,
          .N7 = m_ui->N7,
          .N3 = m_ui->N3,
          .N4 = m_ui->N4,
          .N6 = m_ui->N6,
          .N10 = m_ui->N10,
          .MainMenu1 = m_ui->MainMenu1});
}

TXoRForm::~TXoRForm() = default;

// The ".." buttons do what their menu items do.
void TXoRForm::Button3Click()
{
    ChooseSource(TSource::Button);
}

void TXoRForm::Button4Click()
{
    ChooseTarget(TSource::Button);
}

// The copy reads its key as typed: every valid key is ASCII, and a refusal quotes the text as shown.
void TXoRForm::ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress)
{
    XorFile(Job.Input, Job.Output, Cp1251ToUtf8(Job.KeyText), OnProgress);
}
