/*
 * Shows a report in a modal window with paging, zoom and printing, and supplies the numeric edit
 * that serves as its go-to-page field. Execute binds the report, which lays it out and gives the
 * pages to the viewer, and then shows the window; FormShow sets the focus and the starting zoom.
 * The viewer's signals write the page number and status back into the window, while buttons, menu
 * and edit drive the viewer. The edit keeps no separate number: its text is the value, written by
 * fixed() and read back by Value(), so a change to one must suit the other.
 */
#include "U_Preview.h"

#include "ui/Formats.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

// The preview now on screen, or null. It owns nothing: whoever shows a preview sets it, and the
// window's destructor clears it.
TF_Preview* F_Preview = nullptr;

// ---------------------------------------------------------------- TNumEdit

namespace {
const QChar kDecimal = QLatin1Char(',');
}

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
    QLineEdit::setAlignment(alignment_ | Qt::AlignVCenter);
    setText(fixed(0));
}

void TNumEdit::SetAlignment(Qt::Alignment a)
{
    alignment_ = a;
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    // Read before decimals_ changes, because the text is the only store of the value. Rewriting
    // rounds it for good: "1,27" with one decimal becomes "1,3", and the lost digit does not
    // return when decimals are added again.
    const double v = Value();
    decimals_ = std::max(0, decimals);
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool on)
{
    showSeparator_ = on;
    update();
}

double TNumEdit::Value() const
{
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName())
        return 0;
    QString digits;
    bool sep = false;
    // Characters other than digits and the first comma are skipped, so "1.234,5" gives 1234.5. A
    // minus counts only as the very first character: "-12,50" gives -12.5.
    for (QChar c : t) {
        if (c.isDigit())
            digits += c;
        else if (c == kDecimal && !sep) {
            digits += QLatin1Char('.');
            sep = true;
        }
    }
    // An empty text, a lone "-" or a lone comma is zero, as happens while a number is still being
    // typed.
    if (digits.isEmpty() || digits == QLatin1String("."))
        return 0;
    const double v = digits.toDouble();
    return t.startsWith(QLatin1Char('-')) ? -v : v;
}

QString TNumEdit::fixed(double v) const
{
    QString s = QString::number(v, 'f', decimals_);
    // A typed "-0" reads back as negative zero; without this the field would keep the sign when
    // focusInEvent rewrites its text.
    if (s.startsWith(QLatin1Char('-')) && Value() == 0 && v == 0)
        s.remove(0, 1);
    return s.replace(QLatin1Char('.'), kDecimal);
}

void TNumEdit::SetValue(double value)
{
    if (value == 0)
        value = 0;  // no "-0"
    setText(fixed(value));
    // With the number selected, the next digit typed replaces it instead of being added to it.
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::DisplayText() const
{
    QString fmt = showSeparator_ ? QStringLiteral(",0") : QStringLiteral("0");
    // Two decimals with the separator on give the format ",0.00"; no decimals with it off give
    // "0".
    if (decimals_ > 0)
        fmt += QLatin1Char('.') + QString(decimals_, QLatin1Char('0'));
    return ui::FormatFloat(fmt, Value());
}

bool TNumEdit::InRange() const
{
    // Both limits at zero mean no limits. Once either is set both apply, so 0 and 10 accept 0 to
    // 10 and refuse -1.
    if (MinValue == 0 && MaxValue == 0)
        return true;
    const double v = Value();
    return v >= MinValue && v <= MaxValue;
}

void TNumEdit::beep()
{
    if (Beep)
        Beep();
    else
        QApplication::beep();
}

bool TNumEdit::event(QEvent* e)
{
    // Only the clipboard keys belong to the edit; other Ctrl keys stay the window's short cuts.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & Qt::ControlModifier) {
            const int key = k->key();
            if (key != Qt::Key_C && key != Qt::Key_V && key != Qt::Key_X && key != Qt::Key_Insert) {
                // Ignoring the override tells Qt that the edit does not want the key, so the
                // window's short cut runs. Otherwise QLineEdit would keep Ctrl+Z for its undo and
                // the preview's Zoom entry would not get it.
                e->ignore();
                return false;
            }
        }
    }
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    // The owner sees the key first. The preview uses this to scroll its pages with keys that would
    // otherwise move the caret.
    if (OnKeyDown) {
        bool handled = false;
        ui::Run([&] { OnKeyDown(e, handled); });
        if (handled)
            return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl) {
        const int key = e->key();
        // Pasted text does not pass the character checks below; Value() sorts out what counts when
        // the text is read.
        if (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Insert) {
            QLineEdit::keyPressEvent(e);
            return;
        }
    }
    const QString typed = e->text();
    if (e->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (typed.isEmpty() || !typed[0].isPrint() || ctrl) {
        // Moves, Delete, Tab and function keys: the edit's own handling.
        if (typed.isEmpty() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || !ctrl) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        // Only Ctrl combinations that carry a text get here, such as Ctrl with a letter. Those
        // without one, such as Ctrl with an arrow, went to QLineEdit above.
        beep();
        return;
    }
    QChar ch = typed[0];
    if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
        ch = kDecimal;
    const bool isDigit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!isDigit && ch != QLatin1Char('-') && ch != kDecimal) {
        beep();
        return;
    }
    QString t = text();
    const int caret = cursorPosition();
    const bool selected = hasSelectedText();
    const bool allSelected = selected && selectedText() == t;

    // Nothing but the sign in front of a negative number.
    if (!selected && caret == 0 && t.startsWith(QLatin1Char('-')) && ch != QLatin1Char('-')) {
        beep();
        return;
    }
    if (ch == QLatin1Char('-')) {
        if (allSelected) {
            insert(QStringLiteral("-"));
            return;
        }
        if (Value() == 0 && !t.startsWith(QLatin1Char('-')))
            return;  // a zero has no sign
        // The minus key switches the sign wherever the caret stands, and the caret keeps its place
        // among the digits: "5" with the caret at 1 becomes "-5" at 2, and the same key leads
        // back.
        if (t.startsWith(QLatin1Char('-'))) {
            setText(t.mid(1));
            setCursorPosition(std::max(0, caret - 1));
        } else {
            setText(QLatin1Char('-') + t);
            setCursorPosition(caret + 1);
        }
        return;
    }
    if (ch == kDecimal) {
        if (decimals_ == 0) {
            beep();
            return;
        }
        const int sep = int(t.indexOf(kDecimal));
        // A number has one comma, so a second one only moves the caret behind the first: in
        // "12,50" it goes to position 3. With everything selected the comma replaces the text
        // instead.
        if (sep >= 0 && !allSelected) {
            setCursorPosition(sep + 1);
            return;
        }
        // Digits beyond the allowed decimals are cut. With two decimals, a comma typed after the
        // 12 of "12345" gives "12,34"; after the 123 it gives "123,45" through the plain insert
        // below.
        if (!selected && t.size() - caret > decimals_) {
            setText(t.left(caret) + kDecimal + t.mid(caret, decimals_));
            setCursorPosition(caret + 1);
            return;
        }
        insert(QString(kDecimal));
        return;
    }
    // A digit behind complete decimals.
    const int sep = int(t.indexOf(kDecimal));
    if (!selected && sep >= 0 && caret > sep && t.size() - sep - 1 >= decimals_) {
        if (caret >= t.size()) {
            beep();
            return;
        }
        // The last digit makes room for the new one, so the number of decimals stays the same.
        // With two decimals, a 7 typed right behind the comma of "12,50" gives "12,75". The caret
        // is before the end here, so its position is still valid after the cut.
        t.chop(1);
        t.insert(caret, ch);
        setText(t);
        setCursorPosition(caret + 1);
        return;
    }
    insert(QString(ch));
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;  // back from another window: the field was never left
    if (refocusing_) {
        // The focus was put back by focusOutEvent after a value out of range. The text stays as
        // typed and OnEnter does not run again, since the field was not really left.
        refocusing_ = false;
        selectAll();
        return;
    }
    // Brings the typed text into its regular form: with no decimals "007" becomes "7".
    setText(fixed(Value()));
    selectAll();
    // Tells mousePressEvent that the press about to arrive is the one that gave the focus.
    clickFocused_ = e->reason() == Qt::MouseFocusReason;
    update();
    if (OnEnter)
        ui::Run(OnEnter);
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    // Another window coming up (a message, a menu) is no leaving of the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    if (!InRange()) {
        QLineEdit::focusOutEvent(e);
        if (OnOutOfRange)
            ui::Run([&] { OnOutOfRange(this); });
        else
            beep();
        // The focus stays until the value is in range.
        refocusing_ = true;
        selectAll();
        // The focus change is still under way here, so the call waits for the event loop. With
        // this as context, the call is dropped if the edit is destroyed first. OnExit does not run
        // for a refused value.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    QLineEdit::focusOutEvent(e);
    update();
    if (OnExit)
        ui::Run(OnExit);
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    // Qt hands the focus over before the press arrives: the press that focused the field
    // selects the whole text instead of placing the caret.
    if (!hasFocus() || clickFocused_) {
        clickFocused_ = false;
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        selectAll();
        swallowRelease_ = true;
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The release of the click that focused the field would place the caret.
    if (swallowRelease_) {
        swallowRelease_ = false;
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    // With the focus the raw text is shown for editing; without it the formatted value is painted
    // over an empty frame, so what is seen can differ from text().
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : QColor(Qt::gray));
    p.drawText(r, int(alignment_ | Qt::AlignVCenter), DisplayText());
}

// ---------------------------------------------------------------- TF_Preview

TF_Preview::TF_Preview(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    SetCaption(QStringLiteral("Visualização"));
    SetMaximized(true);
    SetBorderIcons(true, true);
    // Where nothing maximises it, it still opens at nearly the whole screen: a page at its width
    // is readable at once.
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        // A free area of 1920 by 1080 gives a window of 1824 by 972.
        const QRect area = tela->availableGeometry();
        resize(area.width() * 19 / 20, area.height() * 9 / 10);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new ui::ToolBar(this, QStringLiteral("ToolBar1"));
    B_Sair = ToolBar1->AddButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ui::Glyph::Exit);
    B_Imprime = ToolBar1->AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), ui::Glyph::Print);
    ToolBar1->AddSeparator(QStringLiteral("ToolButton1"));

    Panel_Paginacao = new ui::Panel(ToolBar1, QStringLiteral("Panel_Paginacao"));
    {
        auto* box = new QVBoxLayout(Panel_Paginacao);
        box->setContentsMargins(2, 0, 2, 0);
        box->setSpacing(1);
        box->addWidget(new ui::Label(Panel_Paginacao, QStringLiteral("L_Paginacao"), QStringLiteral("Paginação")), 0, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        // Each call also adds its button to the row, so the order of the calls is the order on
        // screen; the page field is added between the second and third.
        auto button = [&](const QString& name, const QString& caption, const QString& hint) {
            auto* b = new ui::SpeedButton(Panel_Paginacao, name, caption, hint);
            b->setMinimumWidth(26);
            row->addWidget(b);
            return b;
        };
        SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
        SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("<"), QStringLiteral("Página anterior"));
        NumEdit1 = new TNumEdit(Panel_Paginacao, QStringLiteral("NumEdit1"));
        NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
        NumEdit1->SetAlignment(Qt::AlignHCenter);
        NumEdit1->SetDecimals(0);
        NumEdit1->SetShowSeparator(true);
        NumEdit1->SetValue(1);
        NumEdit1->setFixedWidth(60);
        row->addWidget(NumEdit1);
        SpeedButton5 = button(QStringLiteral("SpeedButton5"), QStringLiteral(">"), QStringLiteral("Próxima página"));
        SpeedButton6 = button(QStringLiteral("SpeedButton6"), QStringLiteral(">|"), QStringLiteral("Última página"));
        box->addLayout(row);
    }
    ToolBar1->AddWidget(Panel_Paginacao);

    Panel_Zoom = new ui::Panel(ToolBar1, QStringLiteral("Panel_Zoom"));
    {
        auto* box = new QVBoxLayout(Panel_Zoom);
        box->setContentsMargins(2, 0, 2, 0);
        box->setSpacing(1);
        box->addWidget(new ui::Label(Panel_Zoom, QStringLiteral("L_Zoom"), QStringLiteral("Zoom")), 0, Qt::AlignHCenter);
        AdrockComboBox1 = new ui::ComboBox(Panel_Zoom, QStringLiteral("AdrockComboBox1"));
        AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
        // The order and the wording both matter. ZoomInicial is an index into this list and
        // FormShow treats the first three by position, while AdrockComboBox1Change compares the
        // texts. The later entries must stay a whole number and a percent sign, as the zoom is
        // read from them.
        for (const char* z : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"})
            AdrockComboBox1->AddItem(QString::fromUtf8(z));
        box->addWidget(AdrockComboBox1);
    }
    ToolBar1->AddWidget(Panel_Zoom);
    root->addWidget(ToolBar1);

    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFocusPolicy(Qt::StrongFocus);
    ppViewer1->SetDeadSpace(30);
    ppViewer1->SetZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    root->addWidget(ppViewer1, 1);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    {
        auto* l = new QHBoxLayout(Panel1);
        l->setContentsMargins(4, 2, 4, 2);
        L_Status = new ui::Label(Panel1, QStringLiteral("L_Status"), QStringLiteral("..."));
        l->addWidget(L_Status);
        l->addStretch(1);
    }
    root->addWidget(Panel1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->AddItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Imprime1Click(); });
    Irparapgina1 = PopupMenu1->AddItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { Irparapgina1Click(); });
    Zoom1 = PopupMenu1->AddItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Zoom1Click(); });
    Sair1 = PopupMenu1->AddItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), [this] { Sair1Click(); });
    PopupMenu1->AttachTo(this);
    PopupMenu1->AttachTo(ppViewer1);

    B_Sair->OnClick = [this] { ui::Run([this] { B_SairClick(); }); };
    B_Imprime->OnClick = [this] { ui::Run([this] { B_ImprimeClick(); }); };
    SpeedButton3->OnClick = [this] { ui::Run([this] { SpeedButton3Click(); }); };
    SpeedButton4->OnClick = [this] { ui::Run([this] { SpeedButton4Click(); }); };
    SpeedButton5->OnClick = [this] { ui::Run([this] { SpeedButton5Click(); }); };
    SpeedButton6->OnClick = [this] { ui::Run([this] { SpeedButton6Click(); }); };
    // TNumEdit calls these three hooks through ui::Run itself, so they are not wrapped again here.
    NumEdit1->OnEnter = [this] { NumEdit1Enter(); };
    NumEdit1->OnExit = [this] { NumEdit1Exit(); };
    NumEdit1->OnKeyDown = [this](QKeyEvent* k, bool& handled) { NumEdit1KeyDown(k, handled); };
    AdrockComboBox1->OnChange = [this] { AdrockComboBox1Change(); };
    connect(ppViewer1, &report::Viewer::PageChanged, this, [this] { ui::Run([this] { ppViewer1PageChange(); }); });
    connect(ppViewer1, &report::Viewer::StatusChanged, this, [this] { ui::Run([this] { ppViewer1StatusChange(); }); });
}

TF_Preview::~TF_Preview()
{
    // Another preview may have taken the pointer meanwhile; that one is left alone.
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::Bind(report::Report& report)
{
    // Only the address is kept, and NumEdit1Enter uses it later, so the report must outlive the
    // showing.
    report_ = &report;
    // Always from the data as it is now: a report shown again after its queries were reopened
    // shows the new rows.
    ppViewer1->SetDocument(report.Prepare());
}

void TF_Preview::Execute(report::Report& report)
{
    Bind(report);
    ShowModal();
}

void TF_Preview::FormShow()
{
    ui::Form::FormShow();
    // Lets NumEdit1Enter check the layout once more for this showing.
    Executed = false;
    // The pages have the focus; the go-to-page field is entered on purpose (Ctrl+G, a click).
    ppViewer1->setFocus(Qt::OtherFocusReason);
    // An index outside the list goes to the nearest entry: -1 to the first, 20 to the last.
    const int zoom = std::clamp(ZoomInicial, 0, AdrockComboBox1->count() - 1);
    AdrockComboBox1->SetItemIndex(zoom);
    // Applies the entry without moving the focus (that is the user's change only).
    switch (zoom) {
        case 0: ppViewer1->SetZoomSetting(report::Viewer::ZoomSetting::PageWidth); break;
        case 1: ppViewer1->SetZoomSetting(report::Viewer::ZoomSetting::WholePage); break;
        case 2: ppViewer1->SetZoomPercentage(100); break;
        // Index 6 is "75%", which without its percent sign gives 75.
        default: ppViewer1->SetZoomPercentage(AdrockComboBox1->itemText(zoom).remove(QLatin1Char('%')).toInt()); break;
    }
}

void TF_Preview::B_SairClick() { Close(); }

void TF_Preview::B_ImprimeClick()
{
    // Before Bind there may be no document; the button then does nothing.
    if (const auto& doc = ppViewer1->GetDocument())
        doc->PrintWithDialog(this);
}

void TF_Preview::SpeedButton3Click() { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->LastPage(); }

void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    // Every page must exist before a jump: the report is laid out in full once per showing.
    if (report_ && !report_->IsPrepared())
        ppViewer1->SetDocument(report_->Prepare());
    // Set only after the layout succeeded, so after an exception the next entry into the field
    // tries again.
    Executed = true;
}

// Reached both by Enter and by leaving the field. As ppViewer1PageChange keeps the number current,
// leaving it unchanged asks for the page last reported.
void TF_Preview::NumEdit1Exit() { ppViewer1->GotoPage(int(NumEdit1->Value())); }

void TF_Preview::NumEdit1KeyDown(QKeyEvent* key, bool& handled)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // Every key listed below is taken from the edit, so arrows, Home and End move the page and not
    // the caret; the default case gives all others back.
    handled = true;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: NumEdit1Exit(); break;
        case Qt::Key_PageUp:
            // Moves ten steps at a time, and the scroll bar stops at its own limit: with a step of
            // 20, value 150 asks for -50 and ends at the minimum. At the top it continues at the
            // bottom of the page before; on page 1 nothing happens.
            if (v->value() != 0)
                v->setValue(v->value() - 10 * v->singleStep());
            else if (ppViewer1->AbsolutePageNo() > 1) {
                ppViewer1->PriorPage();
                // The maximum is read after the page change, as the range may differ from one page
                // to the next.
                v->setValue(v->maximum());
            }
            break;
        case Qt::Key_PageDown:
            // When a page fits the window the maximum is 0, so this holds at once and each key
            // press turns a page.
            if (v->value() >= v->maximum()) {
                if (ppViewer1->AbsolutePageNo() < ppViewer1->PageCount()) {
                    ppViewer1->NextPage();
                    v->setValue(0);
                }
            } else {
                v->setValue(v->value() + 10 * v->singleStep());
            }
            break;
        case Qt::Key_End:
            if (ctrl)
                ppViewer1->LastPage();
            else
                v->setValue(v->maximum());
            break;
        case Qt::Key_Home:
            if (ctrl)
                ppViewer1->FirstPage();
            else
                v->setValue(0);
            break;
        case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
        case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
        case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
        case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
        default: handled = false; break;
    }
}

// SetValue runs neither OnEnter nor OnExit, so showing the number does not start another jump.
void TF_Preview::ppViewer1PageChange() { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange() { L_Status->SetCaption(ppViewer1->Status()); }

void TF_Preview::AdrockComboBox1Change()
{
    const QString z = AdrockComboBox1->Text();
    if (z == QStringLiteral("Largura da Página"))
        ppViewer1->SetZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    else if (z == QStringLiteral("Página Inteira"))
        ppViewer1->SetZoomSetting(report::Viewer::ZoomSetting::WholePage);
    else if (z == QStringLiteral("Tamanho Normal"))
        ppViewer1->SetZoomPercentage(100);
    else
        ppViewer1->SetZoomPercentage(QString(z).remove(QLatin1Char('%')).toInt());
    // Takes the focus off the list, so the arrow and paging keys scroll the pages through
    // NumEdit1KeyDown instead of choosing another zoom.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Goes through the button, so menu and toolbar share one handler.
void TF_Preview::Imprime1Click() { B_Imprime->Click(); }
// Entering the field selects its number, so the page typed next replaces it; Enter or leaving the
// field then makes the jump.
void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Sair1Click() { B_Sair->Click(); }
