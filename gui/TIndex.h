#pragma once
// The main window: the password generator and the buttons that open the tools.
#include "common/SecureWipe.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>

class QDialog;

namespace Ui {
class TIndex;
}

class TIndex : public QWidget
{
    Q_OBJECT
public:
    explicit TIndex(QWidget* parent = nullptr);
    ~TIndex() override;

    // The text of Pass, which the dictionary check takes over each time it is shown.
    [[nodiscard]] QString PassText() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private slots:
    void Button1Click();
    void Button3Click();
    void X0RClick();
    void Button4Click();
    void Button5Click();
    void Button11Click();
    void Button2Click();
    void Button6Click();
    void AgeItemClick();
    void GeneratorItemClick();
    void SpecialStrChange();
    void PassChange();
    void CopyPassword();

private:
    // Shows Form modally, centred over the main window; returns when it is closed.
    void ShowTool(QDialog* Form);
    [[nodiscard]] QString PassToolTip(std::string_view Password) const;
    void ShowPassMenu(const QPoint& GlobalPos);

    std::unique_ptr<Ui::TIndex> m_ui;
    // The last draw of Button1Click and the entropy of its settings, which describe the password only
    // while Pass still shows it. No bits: no class was chosen, and the draw gave "Не вибрані символи".
    TSecretBytes m_drawn;
    std::optional<double> m_drawnBits;
};
