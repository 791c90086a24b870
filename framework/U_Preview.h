#pragma once
// The report preview of the module, and the numeric edit that its go-to-page field (and the
// windows with numeric entries) use.

#include "report/Report.h"
#include "report/Viewer.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QLineEdit>
#include <functional>

// A single-line numeric edit. Focused it shows the raw text; unfocused it paints its value, with
// thousands separators when ShowSeparator. pt-BR: the decimal separator is the comma whatever
// the machine locale, and "." typed becomes ",".
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    TNumEdit(QWidget* parent, const QString& name);

    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool on);
    // Both 0: no range.
    double MinValue = 0;
    double MaxValue = 0;

    // The number in the text: its digits and its first decimal separator, every other character
    // skipped; negative when the text begins with "-"; 0 when the text is the control's name.
    double Value() const;
    // The text becomes the value with Decimals decimals (selected when focused).
    void SetValue(double value);
    // What the control paints while it has no focus.
    QString DisplayText() const;

    std::function<void(TNumEdit* sender)> OnOutOfRange;  // leaving with a value out of range
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Keys before the edit sees them; handled = true swallows the key.
    std::function<void(QKeyEvent* key, bool& handled)> OnKeyDown;
    // The sound of a refused key (tests count it).
    std::function<void()> Beep;

    // Whether the value lies in the range (or there is no range).
    bool InRange() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void beep();
    QString fixed(double v) const;
    Qt::Alignment alignment_ = Qt::AlignRight;
    int decimals_ = 2;
    bool showSeparator_ = true;
    bool refocusing_ = false;
    bool swallowRelease_ = false;
    bool clickFocused_ = false;
};

class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Lays the report out from its data and shows it modally; returns when the user closes the
    // window.
    void Execute(report::Report& report);
    // Lays the report out and binds it to the viewer without showing the window (Execute does
    // this first).
    void Bind(report::Report& report);
    report::Report* BoundReport() const { return report_; }

    ui::ToolBar* ToolBar1;
    ui::SpeedButton* B_Sair;
    ui::SpeedButton* B_Imprime;
    ui::Panel* Panel_Paginacao;
    ui::SpeedButton* SpeedButton3;
    ui::SpeedButton* SpeedButton4;
    ui::SpeedButton* SpeedButton5;
    ui::SpeedButton* SpeedButton6;
    TNumEdit* NumEdit1;
    ui::Panel* Panel_Zoom;
    ui::ComboBox* AdrockComboBox1;
    report::Viewer* ppViewer1;
    ui::Panel* Panel1;
    ui::Label* L_Status;
    ui::PopupMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    // Whether the whole report has been produced once in this showing.
    bool Executed = false;
    // Entry of the zoom list that a showing starts with (0: "Largura da Página").
    int ZoomInicial = 0;

    void FormShow() override;
    virtual void B_SairClick();
    virtual void B_ImprimeClick();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpeedButton6Click();
    virtual void NumEdit1Enter();
    virtual void NumEdit1Exit();
    virtual void NumEdit1KeyDown(QKeyEvent* key, bool& handled);
    virtual void ppViewer1PageChange();
    virtual void ppViewer1StatusChange();
    virtual void AdrockComboBox1Change();
    virtual void Imprime1Click();
    virtual void Irparapgina1Click();
    virtual void Zoom1Click();
    virtual void Sair1Click();

private:
    report::Report* report_ = nullptr;
};

// The preview window while a caller shows one.
extern TF_Preview* F_Preview;
