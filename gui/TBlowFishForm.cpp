// TBlowFishForm.cpp: the "BlowFish" window's buttons and stored settings.
#include "gui/TBlowFishForm.h"

#include "common/Texts.h"
#include "gui/DefaultHandler.h"
#include "gui/QtText.h"
#include "gui/StoredSetting.h"
#include "ui_TBlowFishForm.h"

namespace {

constexpr TEnumName<Blowfish::TCipherMode> kCipherModeNames[] = {
    {"ECB", Blowfish::ECB}, {"CBC", Blowfish::CBC}, {"CFB", Blowfish::CFB}, {"OFB", Blowfish::OFB}};
constexpr TEnumName<Blowfish::TStringMode> kStringModeNames[] = {{"smEncode", Blowfish::smEncode},
                                                                 {"smNormal", Blowfish::smNormal}};

} // namespace

// Of the cipher windows only this one compares the two names as texts, and only its encrypt button says "!".
TBlowFishForm::TBlowFishForm(QWidget* parent)
    : TFileJobForm({.Border = TFormBorder::Fixed,
                    .NameCheck = TNameCheck::EqualNamesRefused,
                    .NotFound = UiText(Texts::kFileNotFound),
                    .NotFoundFromEncryptButton = UiText(Texts::kFileNotFoundExclaimed),
                    .CancelledFromMenu = UiText(Texts::kNoFileChosen),
                    .ClearsKey = true,
                    .DialogsKeepChoice = false},
                   parent)
    , m_ui(std::make_unique<Ui::TBlowFishForm>())
{
    m_ui->setupUi(this);
    Blowfish1.SetCipherMode(StoredSetting(*this, "Blowfish1.CipherMode", kCipherModeNames));
    Blowfish1.SetStringMode(StoredSetting(*this, "Blowfish1.StringMode", kStringModeNames));
    connect(m_ui->Button1, &QPushButton::clicked, this, Guarded(this, &TBlowFishForm::Button1Click));
    connect(m_ui->Button2, &QPushButton::clicked, this, Guarded(this, &TBlowFishForm::Button2Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, Guarded(this, &TBlowFishForm::Button3Click));
    connect(m_ui->Button4, &QPushButton::clicked, this, Guarded(this, &TBlowFishForm::Button4Click));
    connect(m_ui->OpenSslItem, &QAction::triggered, this, Guarded(this, &TBlowFishForm::OpenSslItemClick));
    Wire({.from1 = m_ui->from1,
          .to1 = m_ui->to1,
          .keyword = m_ui->keyword,
          .EncryptButton = m_ui->Button1,
          .DecryptButton = m_ui->Button2,
          .N7 = m_ui->N7,
          .N8 = m_ui->N8,
          .N3 = m_ui->N3,
          .N4 = m_ui->N4,
          .N6 = m_ui->N6,
          .N10 = m_ui->N10,
          .AgeItem = m_ui->AgeItem,
          .SecurityItem = m_ui->SecurityItem,
          .MainMenu1 = m_ui->MainMenu1});
}

TBlowFishForm::~TBlowFishForm() = default;

void TBlowFishForm::ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress)
{
    RunJob(Blowfish1, Job, OnProgress);
}

void TBlowFishForm::Button1Click()
{
    RunFileAction(true, TSource::Button);
}

void TBlowFishForm::Button2Click()
{
    RunFileAction(false, TSource::Button);
}

void TBlowFishForm::Button3Click()
{
    ChooseSource(TSource::Button);
}

void TBlowFishForm::Button4Click()
{
    ChooseTarget(TSource::Button);
}

void TBlowFishForm::OpenSslItemClick()
{
    ShowOpenSslCommand(&Blowfish::OpenSslCommand);
}
