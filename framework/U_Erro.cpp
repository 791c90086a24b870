/*
 * Builds the error window and decides what an error shows. Translate first offers accounting
 * errors to the inconsistency list. If that shows nothing, it keeps the technical text, asks the
 * database for a readable message and opens the window modally. The copy command later joins the
 * text on display with the technical text kept by that last Translate.
 */
#include "U_Erro.h"

#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Handler.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TF_Erro* F_Erro = nullptr;
// Empty until another unit sets it, and calling an empty std::function throws, so Translate tests
// it before the call.
std::function<bool()> MostraInconsistenciasContabeis;

TF_Erro::TF_Erro(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    SetCaption(QStringLiteral("Mensagem"));
    // Without a frame there is no title bar to close the window by, so the button, the menu item
    // and Enter do it.
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetClientSize(479, 208);
    ui::SetColor(this, ui::clWhite);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    Image1 = new ui::Panel(this, QStringLiteral("Image1"), ui::clWhite);
    auto* inner = new QVBoxLayout(Image1);
    Image2 = new ui::Label(Image1, QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    inner->addWidget(Image2, 0, Qt::AlignLeft);
    Memo1 = new ui::Memo(Image1, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    ui::SetFontColor(Memo1, ui::clNavy);
    inner->addWidget(Memo1, 1);
    SpeedButton1 = new ui::SpeedButton(Image1, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    QFont f = SpeedButton1->font();
    f.setBold(true);
    SpeedButton1->setFont(f);
    ui::SetFontColor(SpeedButton1, ui::clNavy);
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    inner->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    layout->addWidget(Image1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->AddItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"), QKeySequence(),
                                                  [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = PopupMenu1->AddItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return),
                                  [this] { SpeedButton1Click(); });
    PopupMenu1->AttachTo(Memo1);
    // The memo would take Enter for itself before the short cut sees it.
    SetKeyPreview(true);
}

// Takes both the main Return key and the keypad's Enter, while the short cut of Fechar1 names
// Return alone.
void TF_Erro::FormKeyDown(QKeyEvent* event, bool& handled) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SpeedButton1Click();
        handled = true;
    }
}

void TF_Erro::Translate(const std::exception& E) { Translate(ui::ExceptionText(E)); }

void TF_Erro::Translate(const QString& texto) {
    if (texto.contains(QStringLiteral("CTB_ONLINE"))) {
        // The inconsistency list stands in for the error window; without rows to show, the
        // error is not lost: the error window shows it.
        bool mostrou = false;
        if (MostraInconsistenciasContabeis) mostrou = MostraInconsistenciasContabeis();
        if (mostrou) return;
    }
    // Stored before the query, so the copy command has the original text whether or not the
    // look-up works.
    sMensagemTecnica = texto;
    QString usuario;
    try {
        sql::Query q;
        q.SetSQL(QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem from dual"));
        // Bound as a parameter, so quotes inside the error text cannot break the statement.
        q.ParamByName(QStringLiteral("1")).SetString(texto);
        q.Open();
        usuario = q.FieldByName(QStringLiteral("mensagem")).AsString();
    } catch (...) {
        // Without the database (a lost connection, say) the technical text is all there is.
        usuario = texto;
    }
    Memo1->SetText(usuario);
    ShowModal();
}

// Turns "a\nb" into "a\r\nb\r\n".
QString TF_Erro::TextoMemo() const {
    const QString t = Memo1->Text();
    // Splitting an empty text still gives one empty line, which would come out as a lone CR LF.
    if (t.isEmpty()) return {};
    QStringList linhas = t.split(u'\n');
    QString out;
    for (QString l : linhas) {
        // Lines that already ended in CR LF keep their CR after the split; without the chop they
        // would end in CR CR LF.
        if (l.endsWith(u'\r')) l.chop(1);
        out += l + QStringLiteral("\r\n");
    }
    return out;
}

void TF_Erro::SpeedButton1Click() { SetModalResult(ui::mrOk); }

// When the database look-up failed, both parts carry the same text, since Translate then shows the
// technical one.
void TF_Erro::Copiarinformaestcnicas1Click() {
    const QString crlf = QStringLiteral("\r\n");
    ui::Clipboard::SetText(QStringLiteral("****** Mensagem Exibida ******") + crlf + TextoMemo() + crlf + crlf +
                           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf);
}
