/*
 * Two line edits that filter keys while typing and settle the text when the edit is left. In
 * SpinEdit the text itself is the value, and ultimo_ remembers the last valid number for
 * commitText to return to. CurrencyEdit keeps its value in valor_, apart from the text: plain with
 * a decimal comma while focused, run through the display format otherwise.
 */
#include "ui/SpinEdit.h"

#include "ui/Formats.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace ui {

SpinEdit::SpinEdit(QWidget* parent, const QString& name, int Minimo, int Maximo, int Digitos)
    : QLineEdit(parent), minimo_(Minimo), maximo_(Maximo), digitos_(Digitos), ultimo_(Minimo > Maximo ? 0 : Minimo)
{
    setObjectName(name);
    SetValue(ultimo_);
}

int SpinEdit::Value() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void SpinEdit::SetValue(int v)
{
    // Pads but does not cut: with two digits 7 shows as "07" and 123 as "123".
    setText(QStringLiteral("%1").arg(v, digitos_, 10, QLatin1Char('0')));
    // A value outside the range is still shown, but ultimo_ keeps the earlier one, so commitText
    // will undo it.
    if (ValidValue())
        ultimo_ = v;
}

bool SpinEdit::ValidValue() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    if (!ok || text().trimmed().startsWith(u'-'))
        return false;
    return minimo_ > maximo_ || (v >= minimo_ && v <= maximo_);
}

// The filter gets the character by reference and may replace it; the callers insert the character
// as it stands afterwards.
bool SpinEdit::aceita(QChar& c)
{
    if (OnKeyPress)
        OnKeyPress(c);
    // Only digits join the text; a key the filter turned into a blank is refused here.
    return c.isDigit();
}

void SpinEdit::Type(const QString& texto)
{
    for (QChar c : texto) {
        if (aceita(c))
            insert(QString(c));
    }
}

void SpinEdit::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e))
        return;
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint()) {
        QChar c = t[0];
        if (aceita(c))
            insert(QString(c));
        return;
    }
    // Enter and Backspace are announced to the filter, but what it does to c is ignored and the
    // base class handles the key.
    if (t == QStringLiteral("\r") || t == QStringLiteral("\b")) {
        QChar c = t[0];
        if (OnKeyPress)
            OnKeyPress(c);
    }
    QLineEdit::keyPressEvent(e);
}

void SpinEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    handleFocusIn(e);
}

void SpinEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
}

void SpinEdit::commitText()
{
    if (ValidValue()) {
        ultimo_ = Value();
        return;
    }
    // The handler runs while the refused text is still in the edit, so it can read it.
    if (OnValidate)
        OnValidate();
    SetValue(ultimo_);
}

CurrencyEdit::CurrencyEdit(QWidget* parent, const QString& name, const QString& DisplayFormat)
    : QLineEdit(parent), formato_(DisplayFormat)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
    mostra();
}

QString CurrencyEdit::Value() const { return valor_; }

void CurrencyEdit::SetValue(const QString& decimal)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString t = decimal.trimmed();
    // Kept as text, so no binary rounding occurs. "1.5" is taken as it is; "1,5" does not match
    // and gives "0".
    valor_ = numero.match(t).hasMatch() ? t : QStringLiteral("0");
    if (hasFocus())
        setText(QString(valor_).replace(u'.', u','));
    else
        mostra();
}

void CurrencyEdit::mostra() { setText(FormatDecimal(formato_, valor_)); }

void CurrencyEdit::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e))
        return;
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && t[0] != u',' && t[0] != u'-')
        return;
    QLineEdit::keyPressEvent(e);
}

void CurrencyEdit::focusInEvent(QFocusEvent* e)
{
    // Set before the base class runs: on Tab focus QLineEdit selects everything, and a later
    // setText would drop that selection.
    setText(QString(valor_).replace(u'.', u','));
    QLineEdit::focusInEvent(e);
    handleFocusIn(e);
}

void CurrencyEdit::focusOutEvent(QFocusEvent* e)
{
    // Typed with a decimal comma and dots grouping thousands; anything else keeps the old value.
    QString t = text().trimmed();
    // Dots go first, or the new decimal point would go with them: "1.234,50" becomes "1234,50",
    // then "1234.50".
    t.remove(u'.');
    t.replace(u',', u'.');
    if (t.isEmpty())
        t = QStringLiteral("0");
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (numero.match(t).hasMatch())
        valor_ = t;
    mostra();
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
}

}  // namespace ui
