// GeneratorOptionsDialog.cpp: the options, the draw they choose, and the list of passwords.
#include "gui/GeneratorOptionsDialog.h"

#include "common/Exception.h"
#include "gui/CountText.h"
#include "gui/QtText.h"
#include "gui/SecretClipboard.h"
#include "gui/StrengthLine.h"
#include "passwords/StrengthEstimate.h"
#include "ui_GeneratorOptionsDialog.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

constexpr int kPasswordColumn = 0;
constexpr int kCopyColumn = 1;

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
    m_ui->Passwords->horizontalHeader()->setSectionResizeMode(kPasswordColumn, QHeaderView::Stretch);
    m_ui->Passwords->horizontalHeader()->setSectionResizeMode(kCopyColumn, QHeaderView::ResizeToContents);
    connect(m_ui->ExcludeSimilar, &QCheckBox::toggled, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->EveryClass, &QCheckBox::toggled, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Exclude, &QLineEdit::textChanged, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Count, &QSpinBox::valueChanged, this, &TGeneratorOptionsDialog::OptionsChange);
    connect(m_ui->Generate, &QPushButton::clicked, this, &TGeneratorOptionsDialog::GenerateClick);
    OptionsChange();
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
    ShowPasswords();
}

void TGeneratorOptionsDialog::ShowPasswords()
{
    m_ui->Passwords->setRowCount(0);
    m_ui->Passwords->setRowCount(static_cast<int>(m_passwords.size()));
    for (int row = 0; row < m_ui->Passwords->rowCount(); ++row) {
        const TSecretBytes& password = m_passwords[static_cast<std::size_t>(row)];
        auto* item = new QTableWidgetItem(FromCp1251(password));
        item->setToolTip(StrengthLine(password));
        m_ui->Passwords->setItem(row, kPasswordColumn, item);
        auto* copy = new QPushButton(QStringLiteral("Копіювати"));
        copy->setAccessibleName(QStringLiteral("Копіювати пароль %1").arg(row + 1));
        connect(copy, &QPushButton::clicked, this,
                [this, row] { CopySecret(FromCp1251(m_passwords[static_cast<std::size_t>(row)])); });
        m_ui->Passwords->setCellWidget(row, kCopyColumn, copy);
    }
}
