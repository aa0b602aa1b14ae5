#pragma once
// The about window: a picture shown in place of the main window until it is clicked (or Esc, Enter
// or Space is pressed); a request to close it closes the main window.
#include <QWidget>
#include <memory>

namespace Ui {
class Tabout;
}

class Tabout : public QWidget
{
    Q_OBJECT
public:
    explicit Tabout(QWidget* parent = nullptr);
    ~Tabout() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private slots:
    void Image1Click();

private:
    void FormCloseQuery(bool& CanClose);

    std::unique_ptr<Ui::Tabout> m_ui;
};
