// The "Detalhes" links of "Fechamento": what each hands the adjustment list, whether it saves the
// header first, and that its summary is read again afterwards.
//
// Assessment 2 (company 5) has two ICMS ST rows (RJ 802, SP 801), two DIFAL rows (BA 812, GO 811)
// and one FCP row (RJ 821). The list is replaced by a recording factory whose window adds one
// adjustment the summary counts, as the user would in the real list.
#include "ApuracaoDetalheTeste.h"

#include "U_ApuracaoICMSCadHistorico.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Where a link takes its record from: the header, or the current row of a per-state query. The
// test derives the panel, the query, the key column, the expected total and whether the header is
// saved from this value.
enum class Fonte { Cabecalho, ST, DIFAL, FCP };

// rotulo is the object name the label is found by, while detalhe and tipo are the texts the list
// must receive. detalhe holds accented characters and is therefore compared as UTF-8.
struct CasoLink {
    const char* rotulo;
    const char* detalhe;
    const char* tipo;
    Fonte fonte;
};

// Object names and texts do not always run parallel, so keep each pair as it stands:
// lblDetalheEstornoCreditoST opens the credit reversals, but lblDetalheEstornoCreditosST, one
// letter longer, opens the debit reversals. Position matters too, as it gives the accountant name
// used for the link: the first ST row is the twelfth and uses "CONTADOR 12".
const CasoLink Links[] = {
    {"lblDetalhesOUTROS_DEBITOS_ICMS", "Outros Débitos - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesESTORNOS_CREDITO_ICMS", "Estorno de Créditos - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesOUTROS_CREDITO_ICMS", "Outros Créditos - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesESTORNOS_DEBITO_ICMS", "Estorno de Débitos - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesDEDUCAO_ICMS", "Deduções - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesDEBITOS_EXTRA_APURACAO", "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", Fonte::Cabecalho},
    {"lblDetalhesOUTROS_DEBITOS_IPI", "Outros Débitos - IPI", "IPI", Fonte::Cabecalho},
    {"lblDetalhesESTORNOS_CREDITO_IPI", "Estorno de Créditos - IPI", "IPI", Fonte::Cabecalho},
    {"lblDetalhesOUTROS_CREDITO_IPI", "Outros Créditos - ICMS IPI", "IPI", Fonte::Cabecalho},
    {"lblDetalhesESTORNOS_DEBITO_IPI", "Estorno de Débitos - IPI", "IPI", Fonte::Cabecalho},
    {"lblDetalhesDEDUCAO_IPI", "Deduções - IPI", "IPI", Fonte::Cabecalho},
    {"lblDetalheDebitosST", "Outros Débitos - ICMS ST", "ST", Fonte::ST},
    {"lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST", "ST", Fonte::ST},
    {"lblDetalheCreditosST", "Outros Créditos - ICMS ST", "ST", Fonte::ST},
    {"lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST", "ST", Fonte::ST},
    {"lblDetalheDeducoesST", "Deduções - ICMS ST", "ST", Fonte::ST},
    {"lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL", "DIFAL", Fonte::DIFAL},
    {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos - DIFAL", "DIFAL", Fonte::DIFAL},
    {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL", "DIFAL", Fonte::DIFAL},
    {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos - DIFAL", "DIFAL", Fonte::DIFAL},
    {"lblDetalheDeducoesDIFAL", "Deduções - DIFAL", "DIFAL", Fonte::DIFAL},
    {"Label27", "Outros Débitos - FCP", "FCP", Fonte::FCP},
    {"Label28", "Estorno de Créditos - FCP", "FCP", Fonte::FCP},
    {"Label29", "Outros Créditos - FCP", "FCP", Fonte::FCP},
    {"Label30", "Estorno de Débitos - FCP", "FCP", Fonte::FCP},
    {"Label31", "Deduções - FCP", "FCP", Fonte::FCP},
};

// One record for each time the replaced factory is called, holding its arguments as they came.
struct Chamada {
    QWidget* dono;
    QString tipo, detalhe;
    int empresa, id, parcial;
    QString contadorGravado;  // the header's accountant in the database when the list was created
};

// Sends a left press and release to the centre of the widget. sendEvent delivers directly and
// returns only when the handler has finished, so whatever the click caused can be checked on the
// next line. The release reports no button as still held, as a real one would.
void clica(QWidget* w)
{
    const QPointF meio(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent aperta(QEvent::MouseButtonPress, meio, w->mapToGlobal(meio), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent solta(QEvent::MouseButtonRelease, meio, w->mapToGlobal(meio), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &aperta);
    QCoreApplication::sendEvent(w, &solta);
}

}  // namespace

class DetalhesTeste : public ApuracaoDetalheTeste {
protected:
    static void SetUpTestSuite()
    {
        ApuracaoDetalheTeste::SetUpTestSuite();
        // Entry kinds for the replaced list to use: 981 is a credit (C) and 982 a debit (D). The
        // conflict clause lets the insert run where the rows already exist.
        exec(QStringLiteral(R"(
            insert into torva_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia)
            values (981, 'OUTRO CRÉDITO DE TESTE', 'C', 0, 0, 0), (982, 'OUTRO DÉBITO DE TESTE', 'D', 0, 0, 0)
            on conflict do nothing;
        )"));
    }

    void SetUp() override
    {
        ApuracaoDetalheTeste::SetUp();
        // The ids run against the alphabetical order of the states (SP 801 before RJ 802, GO 811
        // before BA 812), so a row picked by id cannot pass for one picked by position. DIFAL and
        // FCP rows share one table and differ in origem, D or F. Existing header items are deleted
        // so that totals start from nothing.
        exec(QStringLiteral(R"(
            delete from torva_fis.apuracao_icms_item;
            insert into torva_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada)
            values (801, 2, 'SP', 100, 60), (802, 2, 'RJ', 500, 100);
            insert into torva_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal,
                valor_saida_fcp, valor_entrada_difal, valor_entrada_fcp)
            values (811, 2, 'GO', 'D', 30, 5, 10, 0), (812, 2, 'BA', 'D', 0, 0, 15, 0), (821, 2, 'RJ', 'F', 0, 9, 0, 4);
        )"));
        // The lambda captures the fixture, so the registration must not outlive it; TearDown
        // removes it.
        Fabricas::Registra<TFabricaApuracaoICMSCadHistorico>(
            QStringLiteral("TF_ApuracaoICMSCadHistorico"),
            [this](QWidget* dono, const QString& tipo, const QString& detalhe, int empresa, int id, int parcial) -> ui::Form* {
                // The accountant is read from the database before the list exists. It therefore
                // shows whether the link had already saved the header at that point.
                chamadas.push_back({dono, tipo, detalhe, empresa, id, parcial,
                                    valor("select nome_contador from torva_fis.apuracao_icms where id_apuracao_icms = 2")});
                // What the user adds in the list: an entry the summary of the link counts.
                if (tipo == QStringLiteral("ICMS") || tipo == QStringLiteral("IPI"))
                    exec(QStringLiteral("insert into torva_fis.apuracao_icms_item (id_apuracao_icms, id_historico_icms, "
                                        "valor, origem) values (2, 981, 12.5, 'M')"));
                else if (tipo == QStringLiteral("ST"))
                    exec(QStringLiteral("insert into torva_fis.apuracao_icms_st_item (id_apuracao_icms_st, id_apuracao_icms, "
                                        "id_historico_icms, valor) values (%1, 2, 982, 12.5)")
                             .arg(id));
                else
                    exec(QStringLiteral("insert into torva_fis.apuracao_difal_item (id_apuracao_difal, id_historico_icms, "
                                        "valor) values (%1, 981, 12.5)")
                             .arg(id));
                // An empty window is enough, because the entry has been written by the time it is
                // returned.
                return new ui::Form();
            });
    }
    void TearDown() override
    {
        Fabricas::Remove(QStringLiteral("TF_ApuracaoICMSCadHistorico"));
        ApuracaoDetalheTeste::TearDown();
    }

    // Runs the statement in a query of its own and returns the first column of the first row as
    // text, so it reports what the database holds and not what a window is still editing.
    static QString valor(const char* sql)
    {
        sql::Query q(QStringLiteral("Data_Base"));
        q.SetSQL(QString::fromUtf8(sql));
        q.Open();
        return q.Fields(0).AsString();
    }

    std::vector<Chamada> chamadas;
};

TEST_F(DetalhesTeste, CadaLinkAbreOsAjustesDoSeuTipoEReabreOResumo)
{
    abre(5);
    int n = 0;
    for (const CasoLink& c : Links) {
        SCOPED_TRACE(c.rotulo);
        // A name of its own per link: the list keeps the header it saved before.
        const QString contador = QStringLiteral("CONTADOR %1").arg(++n);
        // Emptied for each link, so that the later check for exactly one call speaks of this click
        // alone.
        chamadas.clear();
        altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
            j.PageControl1->SetActivePage(j.TabSheet4);
            QWidget* painel = c.fonte == Fonte::Cabecalho ? static_cast<QWidget*>(j.gbResultadoApuracao)
                              : c.fonte == Fonte::ST      ? j.dcgICMSST->Panel()
                              : c.fonte == Fonte::DIFAL   ? j.DBCtrlGrid1->Panel()
                                                          : j.grdFCP->Panel();
            auto* link = painel->findChild<ui::Label*>(QString::fromLatin1(c.rotulo));
            ASSERT_NE(link, nullptr);
            EXPECT_TRUE(link->isVisibleTo(painel));
            EXPECT_EQ(link->text(), QStringLiteral("Detalhes"));

            sql::Query* estado = c.fonte == Fonte::ST ? &j.Q_ResumoIcmsST : c.fonte == Fonte::DIFAL ? &j.Q_ResumoDIFAL
                                 : c.fonte == Fonte::FCP ? &j.Q_ResumoFCP : &j.QryResumo;
            // On a per-state page the user stands on the last state; its row is the one handed on.
            estado->Last();
            // DIFAL and FCP rows have the same key column, since they come from the same table.
            // For a header link the name is not used: the expected id is simply 2, the assessment
            // opened.
            const char* chave = c.fonte == Fonte::ST ? "ID_APURACAO_ICMS_ST" : "ID_APURACAO_DIFAL";
            const int idEsperado =
                c.fonte == Fonte::Cabecalho ? 2 : int(estado->FieldByName(QString::fromLatin1(chave)).AsInteger());
            // The column the entry the list adds lands in (an ICMS credit for the IPI links too).
            const char* coluna = c.fonte == Fonte::Cabecalho ? "OUTROS_CREDITO_ICMS"
                                 : c.fonte == Fonte::ST      ? "OUTROS_DEBITOS_ICMS"
                                                             : "OUTROS_CREDITO_DIFAL";
            // Header and ST links must save the header before they open the list; DIFAL and FCP
            // links must leave it pending. The twelfth link is thus expected to find "CONTADOR 12"
            // stored, and the seventeenth, the first for DIFAL, still "MARIA CONTADORA".
            const bool salva = c.fonte == Fonte::Cabecalho || c.fonte == Fonte::ST;

            // A pending change of the header.
            campo("NOME_CONTADOR").SetString(contador);
            clica(link);

            ASSERT_EQ(chamadas.size(), 1u);
            const Chamada& k = chamadas[0];
            EXPECT_EQ(k.dono, nullptr);
            EXPECT_EQ(k.tipo, QString::fromLatin1(c.tipo));
            EXPECT_EQ(k.detalhe, QString::fromUtf8(c.detalhe));
            EXPECT_EQ(k.empresa, 5);
            EXPECT_EQ(k.id, idEsperado);
            EXPECT_EQ(k.parcial, 0);
            EXPECT_EQ(k.contadorGravado, salva ? contador : QStringLiteral("MARIA CONTADORA"));
            // Whether or not the link saved, the header must still be open for editing when the
            // list has closed.
            EXPECT_EQ(w->MainTable.State(), sql::DataSetState::Edit);

            // The entry made in the list shows at once; a per-state query stands on its first row,
            // in edit state.
            ASSERT_TRUE(estado->Active());
            if (c.fonte == Fonte::Cabecalho) {
                EXPECT_DOUBLE_EQ(estado->FieldByName(QString::fromLatin1(coluna)).AsFloat(), 12.5);
            } else {
                EXPECT_EQ(estado->State(), sql::DataSetState::Edit);
                EXPECT_EQ(estado->RecNo(), 0);
                // The entry was added to the last state, but the reopened query stands on row 0,
                // so the total is looked for on the last row. Row numbers start at 0, hence the
                // count less one.
                estado->VisitRow(estado->RecordCount() - 1, [&] {
                    EXPECT_DOUBLE_EQ(estado->FieldByName(QString::fromLatin1(coluna)).AsFloat(), 12.5);
                });
            }
        });
        // Without this the totals would pile up, 12.5 for one link and 25 for the next that shares
        // the column. The accountant is put back because the DIFAL links expect the original name,
        // and the ST links before them have saved their own.
        exec(QStringLiteral("delete from torva_fis.apuracao_icms_item; delete from torva_fis.apuracao_icms_st_item; "
                            "delete from torva_fis.apuracao_difal_item; update torva_fis.apuracao_icms "
                            "set nome_contador = 'MARIA CONTADORA' where id_apuracao_icms = 2"));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
}

// The extra-assessment row of the ICMS ST panel shows its value without a link.
TEST_F(DetalhesTeste, ExtraApuracaoDoStSemLink)
{
    abre(5);
    altera(2, [&](TF_ApuracaoIcmsIPIDetalhe& j) {
        // The label may be absent or merely hidden, and both are accepted. If it exists it is
        // clicked all the same, as a directly sent event reaches a hidden widget too, and no list
        // may be created.
        auto* l = j.dcgICMSST->Panel()->findChild<ui::Label*>(QStringLiteral("lblDetalheExtraApuracaoST"));
        if (l) {
            EXPECT_FALSE(l->isVisibleTo(j.dcgICMSST->Panel()));
            clica(l);
        }
        EXPECT_TRUE(chamadas.empty());
    });
}
