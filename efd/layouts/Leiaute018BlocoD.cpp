// Block D of layout 018: the transport documents (D100 with D101 to D197) and the
// communication and telecommunication bills (D500 with D510 and D590), with the key-16 pass
// of the transport inputs whose rate differential has no adjustment code.
#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"

#include "sql/Query.h"

namespace efd {

namespace {

using montagem::documento;
using montagem::filho;
using montagem::por;
using montagem::registro;

const QString kTemD100 = QStringLiteral("tem_linhas_Q_RegistroD100");

}  // namespace

void RegistrosBlocoD(Perfil& p)
{
    p.OutrasConsultas << QStringLiteral("Q_ValidaRegistroD197");
    // Only where the layout writes D197: its missing adjustments are what the check reports.
    montagem::acrescenta(p, passo::ValidacoesPrevias, [](Execucao& e) {
        if (e.perfil.RegistroNomeado(QStringLiteral("D197")))
            e.Coleta(QStringLiteral("Q_ValidaRegistroD197"), 16, {}, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
    });

    // Each document's children by its model: the statement gives the id only where the model
    // has the register.
    Registro d160 = filho(QStringLiteral("D160"), 8, {montagem::soComValor(documento(QStringLiteral("ID_NOTA_D160")))});
    d160.Filhos = {filho(QStringLiteral("D162"), 10,
                         {por(QStringLiteral("ID_NOTA_FISCAL")), por(QStringLiteral("ID_ENTIDADE_REMETENTE")),
                          por(QStringLiteral("ID_ENTIDADE_DESTINATARIO"))})};
    Registro d195 = filho(QStringLiteral("D195"), 3, {documento(QStringLiteral("ID_NOTA_FISCAL"))});
    // The adjustments after the document's first D195 line and after each CAT 66 one.
    d195.Filhos = {filho(QStringLiteral("D197"), 8, LigacoesAjustesDocumento(QStringLiteral("D197")))};
    Registro d100 = registro(QStringLiteral("D100"), 25);
    // Without documents none of the group's counts is kept.
    d100.Condicao = [](Execucao& e) { return e.Valor(kTemD100).toBool(); };
    d100.Filhos = {filho(QStringLiteral("D101"), 4, {documento(QStringLiteral("ID_NOTA_FISCAL"))}),
                   filho(QStringLiteral("D110"), 5, {documento(QStringLiteral("ID_NOTA_D110"))}),
                   filho(QStringLiteral("D120"), 5, {documento(QStringLiteral("ID_NOTA_D110"))}),
                   filho(QStringLiteral("D130"), 14, {montagem::soComValor(documento(QStringLiteral("ID_NOTA_D130")))}),
                   d160,
                   filho(QStringLiteral("D190"), 9, {documento(QStringLiteral("ID_NOTA_D190"))}),
                   d195};

    Registro d500 = registro(QStringLiteral("D500"), 24);
    d500.Filhos = {filho(QStringLiteral("D510"), 20, {documento(QStringLiteral("ID_NOTA_FISCAL"))}),
                   filho(QStringLiteral("D590"), 11, {documento(QStringLiteral("ID_NOTA_FISCAL"))})};

    Bloco& b = p.BlocoNomeado(QStringLiteral("D"));
    b.TemMovimento = [](Execucao& e) {
        const bool d100 = e.TemLinhas(QStringLiteral("Q_RegistroD100"));
        e.DefineValor(kTemD100, d100);
        return e.TemLinhas(QStringLiteral("Q_RegistroD500")) || d100;
    };
    b.Registros = {d100, d500};
}

}  // namespace efd
