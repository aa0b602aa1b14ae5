// GeneratorOptionsDialog.cpp: the options, the draw they choose, and the list of passwords.
#include "gui/GeneratorOptionsDialog.h"

#include "common/Exception.h"
#include "gui/CountText.h"
#include "gui/QtText.h"
#include "gui/SecretClipboard.h"
#include "gui/StrengthLine.h"
#include "passwords/PassphraseLists.h"
#include "passwords/StrengthEstimate.h"
#include "ui_GeneratorOptionsDialog.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

constexpr int kPasswordColumn = 0;
constexpr int kCopyColumn = 1;

// The word lists in the order of the page's list box.
constexpr std::array<std::span<const std::string_view, kBuiltInListSize> (*)(), 2> kWordLists = {EnglishWords,
                                                                                                 UkrainianWords};

// After "в": "в 1 символ", "в 2 символи", "в 75 символів".
constexpr TNounForms kCharacters{"символ", "символи", "символів"};

QString ClassesText(const TGeneratorSettings& Settings)
{
    QStringList classes;
    if (Settings.Lower)
        classes << QStringLiteral("малі літери");
    if (Settings.Upper)
        classes << QStringLiteral("великі літери");
    if (Settings.Digits)
        classes << QStringLiteral("цифри");
    if (Settings.Special && !Settings.SpecialChars.empty())
        classes << QStringLiteral("спецсимволи ") + FromCp1251(Settings.SpecialChars);
    return QStringLiteral("Класи та довжина з головного вікна: %1; ")
               .arg(classes.isEmpty() ? QStringLiteral("не вибрані") : classes.join(QStringLiteral(", "))) +
           CountWithNoun(static_cast<std::uint64_t>(Settings.Length), kCharacters);
}

QString DrawText(const TGeneratorSettings& Settings, const TGeneratorOptions& Options)
{
    if (!UsesUniformDraw(Options))
        return QStringLiteral("Вибір як у головному вікні: спершу клас, потім символ класу");
    std::size_t size = 0;
    for (const std::string& chars : ChosenClasses(Settings, Options))
        size += chars.size();
    QString text = QStringLiteral("Вибір рівномірний з абетки в ") + CountWithNoun(size, kCharacters);
    if (Options.EveryClass)
        text += QStringLiteral("; пароль без якогось класу відкидається й вибирається знову");
    return text;
}

} // namespace

TGeneratorOptionsDialog::TGeneratorOptionsDialog(TGeneratorSettings Settings, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::GeneratorOptionsDialog>())
    , m_settings(std::move(Settings))
{
    m_ui->setupUi(this);
    m_ui->ClassesLabel->setText(ClassesText(m_settings));
    m_ui->Passwords->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (QTableWidget* table : {m_ui->Passwords, m_ui->Phrases}) {
        table->horizontalHeader()->setSectionResizeMode(kPasswordColumn, QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(kCopyColumn, QHeaderView::ResizeToContents);
    }
    connect(m_ui->ExcludeSimilar, &QCheckBox::toggled, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->EveryClass, &QCheckBox::toggled, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Exclude, &QLineEdit::textChanged, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Count, &QSpinBox::valueChanged, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Generate, &QPushButton::clicked, this, &TGeneratorOptionsDialog::GenerateClick);
    connect(m_ui->WordList, &QComboBox::currentIndexChanged, this, &TGeneratorOptionsDialog::PhraseSettingsChange);
    connect(m_ui->Words, &QSpinBox::valueChanged, this, &TGeneratorOptionsDialog::PhraseSettingsChange);
    connect(m_ui->Number, &QCheckBox::toggled, this, &TGeneratorOptionsDialog::PhraseSettingsChange);
    connect(m_ui->GeneratePhrases, &QPushButton::clicked, this, &TGeneratorOptionsDialog::GeneratePhrasesClick);
    OptionsChange();
    PhraseSettingsChange();
}

// The table's texts cannot be wiped; the bytes behind them are, as the dialog goes.
TGeneratorOptionsDialog::~TGeneratorOptionsDialog() = default;

std::optional<TGeneratorOptions> TGeneratorOptionsDialog::ChosenOptions() const
{
    TGeneratorOptions options;
    options.ExcludeSimilar = m_ui->ExcludeSimilar->isChecked();
    options.EveryClass = m_ui->EveryClass->isChecked();
    options.Count = m_ui->Count->value();
    try {
        options.Exclude = ToCp1251(m_ui->Exclude->text());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return options;
}

// The draw and its entropy follow every change; a request that cannot be drawn says why instead.
void TGeneratorOptionsDialog::OptionsChange()
{
    const std::optional<TGeneratorOptions> options = ChosenOptions();
    const std::optional<std::string> problem =
        options ? OptionsProblem(m_settings, *options)
                : std::optional<std::string>("Символи поза кодуванням Windows-1251 не можуть бути в паролі");
    m_ui->Generate->setEnabled(!problem);
    if (problem) {
        m_ui->DrawLabel->setText(UiText(*problem));
        m_ui->EntropyLabel->clear();
        return;
    }
    m_ui->DrawLabel->setText(DrawText(m_settings, *options));
    const double bits = OptionsEntropy(m_settings, *options);
    m_ui->EntropyLabel->setText(UiText(GeneratorEntropyText(bits))); // its level too, as the main window rates a draw
}

void TGeneratorOptionsDialog::GenerateClick()
{
    const std::optional<TGeneratorOptions> options = ChosenOptions();
    if (!options || OptionsProblem(m_settings, *options))
        return;
    m_passwords = GeneratePasswords(m_settings, *options, SystemDraw);
    ShowSecrets(*m_ui->Passwords, m_passwords, false);
}

TPassphraseSettings TGeneratorOptionsDialog::ChosenPhraseSettings() const
{
    return {.Words = m_ui->Words->value(),
            .Separator = m_ui->Separator->text().toStdString(),
            .Capitalise = m_ui->Capitalise->isChecked(),
            .Number = m_ui->Number->isChecked()};
}

std::span<const std::string_view> TGeneratorOptionsDialog::ChosenWordList() const
{
    return kWordLists.at(static_cast<std::size_t>(std::max(0, m_ui->WordList->currentIndex())))();
}

// The separator and the capitals are fixed by the settings: only the list, the words and the number
// change the entropy.
void TGeneratorOptionsDialog::PhraseSettingsChange()
{
    m_ui->PhraseEntropyLabel->setText(
        UiText(GeneratorEntropyText(PassphraseEntropy(ChosenWordList().size(), ChosenPhraseSettings()))));
}

void TGeneratorOptionsDialog::GeneratePhrasesClick()
{
    const TPassphraseSettings settings = ChosenPhraseSettings();
    std::vector<TSecretBytes> phrases;
    for (int i = 0; i < m_ui->PhraseCount->value(); ++i)
        phrases.push_back(GeneratePassphrase(ChosenWordList(), settings, SystemDraw));
    m_phrases = std::move(phrases);
    ShowSecrets(*m_ui->Phrases, m_phrases, true);
}

void TGeneratorOptionsDialog::ShowSecrets(QTableWidget& Table, const std::vector<TSecretBytes>& Secrets, bool Utf8)
{
    const auto shown = [Utf8](const TSecretBytes& Secret) {
        return Utf8 ? QString::fromUtf8(Secret.data(), static_cast<qsizetype>(Secret.size())) : FromCp1251(Secret);
    };
    Table.setRowCount(0);
    Table.setRowCount(static_cast<int>(Secrets.size()));
    for (int row = 0; row < Table.rowCount(); ++row) {
        const TSecretBytes& secret = Secrets[static_cast<std::size_t>(row)];
        auto* item = new QTableWidgetItem(shown(secret));
        // The estimate takes Windows-1251, as the dictionary check does; a typed separator outside it
        // leaves the row without one.
        try {
            item->setToolTip(Utf8 ? StrengthLine(PassphraseToCp1251(secret)) : StrengthLine(secret));
        } catch (const EConvertError&) {
        }
        Table.setItem(row, kPasswordColumn, item);
        auto* copy = new QPushButton(QStringLiteral("Копіювати"));
        copy->setAccessibleName(QStringLiteral("Копіювати рядок %1").arg(row + 1));
        connect(copy, &QPushButton::clicked, this,
                [&Secrets, shown, row] { CopySecret(shown(Secrets[static_cast<std::size_t>(row)])); });
        Table.setCellWidget(row, kCopyColumn, copy);
    }
}
