#pragma once
// Numeric edits of the kit: a spin edit of whole numbers shown with a fixed number of digits
// ("00" months, "0000" years), and a currency edit holding an exact decimal shown through a
// display format. Both take digits only (a currency edit also the decimal comma and a minus).

#include "ui/Controls.h"

#include <QLineEdit>
#include <functional>

namespace ui {

class SpinEdit : public QLineEdit, public EditEvents {
    Q_OBJECT
public:
    // Digitos: the shown width, zero-filled ("00" for 2). Minimo > Maximo: no range.
    SpinEdit(QWidget* parent, const QString& name, int Minimo, int Maximo, int Digitos);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    // The value shown; 0 when the text is not a number.
    int Value() const;
    void SetValue(int v);
    // The text is a number inside the range.
    bool ValidValue() const;

    // Runs before a typed character joins the text; setting it to a blank refuses it.
    std::function<void(QChar& key)> OnKeyPress;
    // Runs when the edit is left with a value outside the range (the editor's refusal). The
    // text then goes back to the last valid value, whatever the handler does.
    std::function<void()> OnValidate;

    // Types a text as the keyboard would (each character through the key filter).
    void Type(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void commitText() override;

private:
    bool aceita(QChar& c);
    int minimo_, maximo_, digitos_;
    int ultimo_;
};

class CurrencyEdit : public QLineEdit, public EditEvents {
    Q_OBJECT
public:
    // DisplayFormat: the float pattern of the grids (",0.00;-,0.00", ",0;-,0").
    CurrencyEdit(QWidget* parent, const QString& name, const QString& DisplayFormat);
    // The value as an exact decimal with a point ("1234.5"); "0" when empty.
    QString Value() const;
    void SetValue(const QString& decimal);
    QString Text() const { return text(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void mostra();
    QString formato_;
    QString valor_ = QStringLiteral("0");
};

}  // namespace ui
