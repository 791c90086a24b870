// The "Detalhes" links of the tab "Fechamento": each opens the adjustment entries of one kind of
// the assessment (or of the current state row) and shows the summary again afterwards, so that
// an entry made there is seen at once.
#include "U_ApuracaoIcmsIPIDetalhe.h"

#include "U_ApuracaoICMSCadHistorico.h"
#include "U_Fabricas.h"

#include "ui/Handler.h"

#include <QEvent>
#include <QMouseEvent>
#include <memory>

namespace {

// Where a link reads its assessment id and which summary it shows again.
enum class Origem { Cabecalho, ST, DIFAL, FCP };

struct Link {
    const char* rotulo;   // the label's name
    const char* detalhe;  // the list's caption text and group
    const char* tipo;
    Origem origem;
};

// The labels of the result box are named after the column they stand beside; those of the
// per-state panels after the row. The extra-assessment row of ICMS ST has no link.
const Link Links[] = {
    {"lblDetalhesOUTROS_DEBITOS_ICMS", "Outros Débitos - ICMS", "ICMS", Origem::Cabecalho},
    {"lblDetalhesESTORNOS_CREDITO_ICMS", "Estorno de Créditos - ICMS", "ICMS", Origem::Cabecalho},
    {"lblDetalhesOUTROS_CREDITO_ICMS", "Outros Créditos - ICMS", "ICMS", Origem::Cabecalho},
    {"lblDetalhesESTORNOS_DEBITO_ICMS", "Estorno de Débitos - ICMS", "ICMS", Origem::Cabecalho},
    {"lblDetalhesDEDUCAO_ICMS", "Deduções - ICMS", "ICMS", Origem::Cabecalho},
    {"lblDetalhesDEBITOS_EXTRA_APURACAO", "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS",
     Origem::Cabecalho},
    {"lblDetalhesOUTROS_DEBITOS_IPI", "Outros Débitos - IPI", "IPI", Origem::Cabecalho},
    {"lblDetalhesESTORNOS_CREDITO_IPI", "Estorno de Créditos - IPI", "IPI", Origem::Cabecalho},
    {"lblDetalhesOUTROS_CREDITO_IPI", "Outros Créditos - ICMS IPI", "IPI", Origem::Cabecalho},
    {"lblDetalhesESTORNOS_DEBITO_IPI", "Estorno de Débitos - IPI", "IPI", Origem::Cabecalho},
    {"lblDetalhesDEDUCAO_IPI", "Deduções - IPI", "IPI", Origem::Cabecalho},
    {"lblDetalheDebitosST", "Outros Débitos - ICMS ST", "ST", Origem::ST},
    {"lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST", "ST", Origem::ST},
    {"lblDetalheCreditosST", "Outros Créditos - ICMS ST", "ST", Origem::ST},
    {"lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST", "ST", Origem::ST},
    {"lblDetalheDeducoesST", "Deduções - ICMS ST", "ST", Origem::ST},
    {"lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL", "DIFAL", Origem::DIFAL},
    {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos - DIFAL", "DIFAL", Origem::DIFAL},
    {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL", "DIFAL", Origem::DIFAL},
    {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos - DIFAL", "DIFAL", Origem::DIFAL},
    {"lblDetalheDeducoesDIFAL", "Deduções - DIFAL", "DIFAL", Origem::DIFAL},
    {"Label27", "Outros Débitos - FCP", "FCP", Origem::FCP},
    {"Label28", "Estorno de Créditos - FCP", "FCP", Origem::FCP},
    {"Label29", "Outros Créditos - FCP", "FCP", Origem::FCP},
    {"Label30", "Estorno de Débitos - FCP", "FCP", Origem::FCP},
    {"Label31", "Deduções - FCP", "FCP", Origem::FCP},
};

// A label of the kit has no click of its own: a left click released over it runs the link.
class Clique : public QObject {
public:
    Clique(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(alvo);
            if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint())) {
                ui::Run(acao_);
                return true;
            }
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    std::function<void()> acao_;
};

bool Editando(const sql::Query& q)
{
    return q.State() == sql::DataSetState::Edit || q.State() == sql::DataSetState::Insert;
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::LigaDetalhes()
{
    for (const Link& l : Links) {
        ui::Label* rotulo = nullptr;
        switch (l.origem) {
            case Origem::Cabecalho: rotulo = gbResultadoApuracao->findChild<ui::Label*>(QLatin1String(l.rotulo)); break;
            case Origem::ST: rotulo = dcgICMSST->Panel()->findChild<ui::Label*>(QLatin1String(l.rotulo)); break;
            case Origem::DIFAL: rotulo = DBCtrlGrid1->Panel()->findChild<ui::Label*>(QLatin1String(l.rotulo)); break;
            case Origem::FCP: rotulo = grdFCP->Panel()->findChild<ui::Label*>(QLatin1String(l.rotulo)); break;
        }
        if (!rotulo)
            throw ui::Error(QStringLiteral("O rótulo %1 não existe na janela.").arg(QLatin1String(l.rotulo)));
        QFont letra = rotulo->font();
        letra.setUnderline(true);
        rotulo->setFont(letra);
        ui::SetFontColor(rotulo, QColor(Qt::blue));
        rotulo->setCursor(Qt::PointingHandCursor);
        rotulo->setVisible(true);
        const Link* link = &l;
        rotulo->installEventFilter(new Clique(rotulo, [this, link] {
            AbreDetalhes(QString::fromUtf8(link->tipo), QString::fromUtf8(link->detalhe), int(link->origem));
        }));
    }
}

void TF_ApuracaoIcmsIPIDetalhe::AbreDetalhes(const QString& Tipo, const QString& Detalhe, int origem)
{
    const auto o = Origem(origem);
    sql::Query& h = Cabecalho();
    // DIFAL and FCP do not save the header first: their entries hang on the state row alone.
    if ((o == Origem::Cabecalho || o == Origem::ST) && CabecalhoEditando()) {
        Grava();
        h.Edit();
    }

    sql::Query* estado = o == Origem::ST ? &Q_ResumoIcmsST : o == Origem::DIFAL ? &Q_ResumoDIFAL : o == Origem::FCP ? &Q_ResumoFCP : nullptr;
    int id = 0;
    if (!estado)
        id = int(h.FieldByName(QStringLiteral("ID_APURACAO_ICMS")).AsInteger());
    else if (estado->Active() && !estado->IsEmpty())
        id = int(estado->FieldByName(o == Origem::ST ? QStringLiteral("ID_APURACAO_ICMS_ST") : QStringLiteral("ID_APURACAO_DIFAL"))
                     .AsInteger());
    const int empresa = int(h.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());

    {
        // Owned by the application: the list refuses a missing id itself, before it is shown.
        std::unique_ptr<ui::Form> lista(Fabricas::Busca<TFabricaApuracaoICMSCadHistorico>(
            QStringLiteral("TF_ApuracaoICMSCadHistorico"))(nullptr, Tipo, Detalhe, empresa, id, 0));
        lista->ShowModal();
    }

    if (!estado) {
        AbreResumo();
        return;
    }
    // Payment data typed into the state row is posted before the row is read again, so that
    // reopening does not drop it.
    if (estado->Active() && Editando(*estado) && estado->Modified())
        estado->Post();
    estado->Close();
    estado->Open();
    if (!estado->IsEmpty())
        estado->Edit();
}
