#pragma once
// "Параметри генератора…": the generator's options over the main window's classes and length, the
// draw they lead to with its entropy, and a list of passwords, each copied as a secret; beside them,
// passphrases of words from a built-in list.
#include "common/SecureWipe.h"
#include "passwords/GeneratorOptions.h"
#include "passwords/Passphrase.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QTableWidget;

namespace Ui {
class GeneratorOptionsDialog;
}

class TGeneratorOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TGeneratorOptionsDialog(TGeneratorSettings Settings, QWidget* parent = nullptr);
    ~TGeneratorOptionsDialog() override;

private slots:
    void OptionsChange();
    void GenerateClick();
    void PhraseSettingsChange();
    void GeneratePhrasesClick();

private:
    // The options as the controls set them; none when the excluded characters have no Windows-1251 byte.
    [[nodiscard]] std::optional<TGeneratorOptions> ChosenOptions() const;
    [[nodiscard]] TPassphraseSettings ChosenPhraseSettings() const;
    [[nodiscard]] std::span<const std::string_view> ChosenWordList() const;
    // One row a secret of Secrets (UTF-8 when Utf8, else Windows-1251), its strength as the tooltip,
    // and a button that copies it as a secret.
    void ShowSecrets(QTableWidget& Table, const std::vector<TSecretBytes>& Secrets, bool Utf8);

    std::unique_ptr<Ui::GeneratorOptionsDialog> m_ui;
    TGeneratorSettings m_settings;
    std::vector<TSecretBytes> m_passwords; // Windows-1251
    std::vector<TSecretBytes> m_phrases;   // UTF-8
};
