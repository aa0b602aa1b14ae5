// TRijdaelForm.cpp: the "Rijndael" window's buttons, key-size choice and stored settings.
#include "gui/TRijdaelForm.h"

#include "common/Texts.h"
#include "gui/DefaultHandler.h"
#include "gui/QtText.h"
#include "gui/StoredSetting.h"
#include "ui_TRijdaelForm.h"

namespace {

constexpr TEnumName<Rijndael::TCipherMode> kCipherModeNames[] = {
    {"ECB", Rijndael::ECB}, {"CBC", Rijndael::CBC}, {"CFB", Rijndael::CFB}, {"OFB", Rijndael::OFB}};
constexpr TEnumName<Rijndael::TKeySize> kKeySizeNames[] = {
    {"Small128", Rijndael::Small128}, {"Med192", Rijndael::Med192}, {"Large256", Rijndael::Large256}};

// The key sizes of the combo box's list, in list order.
constexpr Rijndael::TKeySize kListedKeySizes[] = {Rijndael::Small128, Rijndael::Med192, Rijndael::Large256};

} // namespace

// Every missing source says "Файл не знайдено", and the menu's cancelled dialogs are spelled in Russian.
TRijdaelForm::TRijdaelForm(QWidget* parent)
    : TFileJobForm({.Border = TFormBorder::Fixed,
                    .NameCheck = TNameCheck::IdentityOnly,
                    .NotFound = UiText(Texts::kFileNotFound),
                    .NotFoundFromEncryptButton = UiText(Texts::kFileNotFound),
                    .CancelledFromMenu = QStringLiteral("Вы не выбрали файл!"),
                    .ClearsKey = true,
                    .DialogsKeepChoice = false},
                   parent)
    , m_ui(std::make_unique<Ui::TRijdaelForm>())
{
    m_ui->setupUi(this);
    Rijndael1.SetCipherMode(StoredSetting(*this, "Rijndael1.CipherMode", kCipherModeNames));
    Rijndael1.SetKeySize(StoredSetting(*this, "Rijndael1.KeySize", kKeySizeNames));
    connect(m_ui->Button2, &QPushButton::clicked, this, Guarded(this, &TRijdaelForm::Button2Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, Guarded(this, &TRijdaelForm::Button3Click));
    connect(m_ui->Button4, &QPushButton::clicked, this, Guarded(this, &TRijdaelForm::Button4Click));
    connect(m_ui->Button5, &QPushButton::clicked, this, Guarded(this, &TRijdaelForm::Button5Click));
    connect(m_ui->keysize, &QComboBox::currentIndexChanged, this, Guarded(this, &TRijdaelForm::keysizeChange));
    connect(m_ui->keysize, &QComboBox::editTextChanged, this, Guarded(this, &TRijdaelForm::keysizeChange));
    connect(m_ui->OpenSslItem, &QAction::triggered, this, Guarded(this, &TRijdaelForm::OpenSslItemClick));
    Wire({.from1 = m_ui->from1,
          .to1 = m_ui->to1,
          .keyword = m_ui->keyword,
          .EncryptButton = m_ui->Button2,
          .DecryptButton = m_ui->Button3,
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

TRijdaelForm::~TRijdaelForm() = default;

void TRijdaelForm::ProcessFile(const TFileJob& Job, const TProgressCallback& OnProgress)
{
    RunJob(Rijndael1, Job, OnProgress);
}

// A list entry is selected only while the box shows its text: typed text selects none and
// leaves the key size as it was.
void TRijdaelForm::keysizeChange()
{
    const int entry = m_ui->keysize->currentIndex();
    if (entry < 0 || m_ui->keysize->currentText() != m_ui->keysize->itemText(entry))
        return;
    Rijndael1.SetKeySize(kListedKeySizes[entry]);
}

void TRijdaelForm::Button2Click()
{
    RunFileAction(true, TSource::Button);
}

void TRijdaelForm::Button3Click()
{
    RunFileAction(false, TSource::Button);
}

void TRijdaelForm::Button4Click()
{
    ChooseSource(TSource::Button);
}

void TRijdaelForm::Button5Click()
{
    ChooseTarget(TSource::Button);
}

// At the key size the window would encrypt with now.
void TRijdaelForm::OpenSslItemClick()
{
    ShowOpenSslCommand([this](std::string_view KeyText, std::string_view Input, std::string_view Output) {
        return Rijndael::OpenSslCommand(KeyText, Rijndael1.KeySize(), Input, Output);
    });
}
