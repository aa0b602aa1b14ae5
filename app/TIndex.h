#pragma once
// The main window: the password generator and the buttons that open the tools.
#include <QWidget>
#include <memory>

namespace Ui {
class TIndex;
}

class TIndex : public QWidget
{
    Q_OBJECT
public:
    explicit TIndex(QWidget* parent = nullptr);
    ~TIndex() override;

private slots:
    void Button1Click();
    void Button4Click();
    void Button2Click();
    void SpecialStrChange();

private:
    std::unique_ptr<Ui::TIndex> m_ui;
};
