#pragma once
// "Параметри генератора…": the generator's options over the main window's classes and length, the
// draw they lead to with its entropy, and a list of passwords, each copied as a secret.
#include "common/SecureWipe.h"
#include "passwords/GeneratorOptions.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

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

private:
    // The options as the controls set them; none when the excluded characters have no Windows-1251 byte.
    [[nodiscard]] std::optional<TGeneratorOptions> ChosenOptions() const;
    void ShowPasswords();

    std::unique_ptr<Ui::GeneratorOptionsDialog> m_ui;
    TGeneratorSettings m_settings;
    std::vector<TSecretBytes> m_passwords;
};
