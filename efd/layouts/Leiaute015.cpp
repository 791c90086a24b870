#include "layouts/Leiaute015.h"

#include "layouts/Leiaute016.h"
#include "layouts/Leiaute018.h"
#include "layouts/Leiaute018Montagem.h"

#include "engine/Execucao.h"
#include "engine/ParametrosArray.h"

#include "sql/Query.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace efd {

namespace {

const QString k0000 = QStringLiteral("Q_Registro0000");
const QString k0200 = QStringLiteral("Q_Registro0200");
const QString k0210 = QStringLiteral("Q_Registro0210");
const QString k1600 = QStringLiteral("Q_Registro1600");
// The step that brings the components of the technical sheets into block 0's lists.
const QString kComponentes0210 = QStringLiteral("Componentes0210");

// A register of the parent's tree; a missing one is a fault of the profile.
Registro& registroDoPerfil(Perfil& p, const QString& codigo)
{
    if (Registro* r = p.RegistroNomeado(codigo))
        return *r;
    throw std::logic_error("layout 015: register " + codigo.toStdString() + " not in the tree");
}

void retiraDoPerfil(Perfil& p, const QString& codigo)
{
    if (!p.RetiraRegistro(codigo))
        throw std::logic_error("layout 015: register " + codigo.toStdString() + " not in the tree");
}

// A named difference of a statement: its 018 form ("<name>-018") off, its 015 form on.
void difere018(Perfil& p, const QString& consulta, const QString& nome)
{
    auto& blocos = p.BlocosSQL[consulta];
    blocos[nome + QStringLiteral("-018")] = false;
    blocos[nome + QStringLiteral("-015")] = true;
}

// 0210 is written (and its components listed) only for the simplified block K of a run that
// generates it.
bool comComponentes(Execucao& e)
{
    return e.Coluna(k0000, QStringLiteral("gera_bloco_k")).toInt() == 1 &&
           e.Coluna(k0000, QStringLiteral("bloco_k_completo")).toInt() == 0;
}

bool emProducao(const QString& tipoItem)
{
    return tipoItem == QLatin1String("03") || tipoItem == QLatin1String("04");
}

QString texto(sql::Query& q, const char* coluna)
{
    const sql::Field& f = q.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

// Whether 0200 already describes a component named by its material as the material list would:
// an item of that name whose line is of that material. The list would only add a line ranked
// after it, and the material's unit reaches 0190 through the unit list all the same. Not for a
// material of type 'P', whose principal product 0200 may describe under the same name from the
// item list, nor for a name 0200 cuts to its 60 characters.
bool descritoPeloMaterial(const QHash<QString, QString>& descritos, const QString& item, const QString& material,
                          const QString& tipoMaterial)
{
    if (material.isEmpty() || tipoMaterial == QLatin1String("P") || item.size() >= 60 ||
        item != QLatin1Char('M') + material)
        return false;
    const auto it = descritos.constFind(item);
    return it != descritos.constEnd() && *it == material;
}

// The components that the 0210 lines will name, into the lists 0190 and 0200 read: a material
// under the material list (key 6), a product under the item list (key 10) by the code its line
// names, every unit under the unit list (key 11). One level: a component listed here brings no
// components of its own.
void coletaComponentes(Execucao& e)
{
    // As the layout writes 0210: none without it, and under its own condition.
    const Registro* r0210 = e.perfil.RegistroNomeado(QStringLiteral("0210"));
    if (!r0210 || (r0210->Condicao && !r0210->Condicao(e)))
        return;
    std::vector<std::optional<QString>> itens, tipos;
    // Every item 0200 describes, with the material of its line.
    QHash<QString, QString> descritos;
    for (sql::Query& q = e.Abre(k0200, {}, true); !q.Eof(); q.Next()) {
        const QString item = q.FieldByName(QStringLiteral("cod_item")).AsString();
        const QString tipo = texto(q, "tipo_item");
        descritos.insert(item, texto(q, "codigo_material"));
        if (!emProducao(tipo))
            continue;
        itens.push_back(item);
        tipos.push_back(tipo);
    }
    // 0200 is left open: unless the lists it reads change, its register reads this result again
    // rather than the month a second time.
    if (itens.empty())
        return;
    sql::Query& q = e.Abre(k0210, {{QStringLiteral("codigo_produto"), LiteralArray(itens)},
                                   {QStringLiteral("tipo_item"), LiteralArray(tipos)}},
                           true);
    for (; !q.Eof(); q.Next()) {
        const QString item = texto(q, "cod_item_comp");
        const QString material = texto(q, "codigo_material");
        // A component named by its material ("M" and the code) is described by 0200 from the
        // material list whatever its type; only a product code is found through the item list.
        const QString tipoMaterial = texto(q, "tipo_material");
        if (tipoMaterial == QLatin1String("M") || item == QLatin1Char('M') + material) {
            if (!descritoPeloMaterial(descritos, item, material, tipoMaterial))
                e.ListaIn.Inclui(6, material, material);
        } else
            e.ListaIn.IncluiTexto(10, item);
        if (const QString u = texto(q, "codigo_unidade_medida"); !u.isEmpty())
            e.ListaIn.IncluiTexto(11, u);
    }
    e.Fecha(k0210);
}

// Whether 1600 has a row, as "S" or "N" for 1010's IND_CART.
QString temCartoes(Execucao& e)
{
    if (!e.perfil.RegistroNomeado(QStringLiteral("1600")))
        return QStringLiteral("N");
    return e.TemLinhas(k1600) ? QStringLiteral("S") : QStringLiteral("N");
}

// The operators of 1600 into the participant list (key 13).
void coletaOperadoras(Execucao& e)
{
    if (!e.perfil.RegistroNomeado(QStringLiteral("1600")))
        return;
    for (sql::Query& q = e.Abre(k1600, {}, true); !q.Eof(); q.Next())
        if (const sql::Field& f = q.FieldByName(QStringLiteral("COD_PART")); !f.IsNull() && f.AsString().trimmed().toDouble() > 0)
            e.ListaIn.IncluiNumero(13, f.AsString().trimmed());
    e.Fecha(k1600);
}

}  // namespace

Perfil PerfilEFD015()
{
    Perfil p = PerfilEFD016();
    p.Codigo = QStringLiteral("015");
    p.Titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6");
    p.CodVer = [](const Entradas&) { return QStringLiteral("015"); };
    p.Pastas = {PastaLeiaute(QStringLiteral("015")), PastaLeiaute(QStringLiteral("016")),
                PastaLeiaute(QStringLiteral("017")), PastaLeiaute(QStringLiteral("018"))};
    // The 2021 files carry the assessed company alone.
    p.EscopoGrupo = QStringLiteral("E");

    // Registers the 2021 guide does not have (K265 goes with K260).
    for (const char* codigo : {"1601", "E530", "K260"})
        retiraDoPerfil(p, QString::fromLatin1(codigo));

    // 0210: the components of the technical sheet of an item in process or finished, after its
    // earlier descriptions (0205) and before its conversions (0220).
    Registro& r0200 = registroDoPerfil(p, QStringLiteral("0200"));
    Registro r0210 = montagem::filho(QStringLiteral("0210"), 4,
                                     {{QStringLiteral("codigo_produto"), QStringLiteral("cod_item"), TipoArray::Texto},
                                      {QStringLiteral("tipo_item"), QStringLiteral("tipo_item"), TipoArray::Texto}});
    r0210.Condicao = comComponentes;
    const auto antes0220 = std::find_if(r0200.Filhos.begin(), r0200.Filhos.end(),
                                        [](const Registro& r) { return r.Codigo == QLatin1String("0220"); });
    r0200.Filhos.insert(antes0220, r0210);
    registroDoPerfil(p, QStringLiteral("0220")).Campos = 3;
    registroDoPerfil(p, QStringLiteral("C500")).Campos = 33;
    // Their components reach the lists after 0150's work table is filled, before 0190 and 0200.
    const auto bloco0 = std::find_if(p.Passos.begin(), p.Passos.end(),
                                     [](const Passo& s) { return s.Nome == passo::Registros0150a0600; });
    p.Passos.insert(bloco0, Passo{kComponentes0210, coletaComponentes});
    // Read whole by that pass, 0200 is kept for its register.
    p.LidasDuasVezes << k0200;

    // 1600: the card receipts per operator, after 1400, in place of 1601; its operators are the
    // participants 1601's would have been, and it sets 1010's IND_CART.
    montagem::acrescenta(p, passo::ColetaParticipantes, coletaOperadoras);
    Bloco& b1 = p.BlocoNomeado(QStringLiteral("1"));
    b1.Antes = [antes = std::move(b1.Antes)](Execucao& e) {
        if (antes)
            antes(e);
        e.DefineValor(QStringLiteral("ind_cart"), temCartoes(e));
    };
    const auto depois1400 = std::find_if(b1.Registros.begin(), b1.Registros.end(),
                                         [](const Registro& r) { return r.Codigo == QLatin1String("1400"); });
    if (depois1400 == b1.Registros.end())
        throw std::logic_error("layout 015: register 1400 not in the tree");
    b1.Registros.insert(depois1400 + 1, montagem::registro(QStringLiteral("1600"), 4));

    // 0200, C170, K200, K220, K230: the item's inventory unit is its material's alone; item values
    // truncated; stock ordered by item alone; composed items of a note dated by its issue; orders
    // dated as they are, their finished quantity a plain number.
    difere018(p, QStringLiteral("Q_Registro0200"), QStringLiteral("UNID-INV"));
    difere018(p, QStringLiteral("Q_RegistroC170"), QStringLiteral("TRUNCA"));
    difere018(p, QStringLiteral("Q_RegistroK200"), QStringLiteral("ORDEM"));
    difere018(p, QStringLiteral("Q_RegistroK220"), QStringLiteral("DATA-NF"));
    difere018(p, QStringLiteral("Q_RegistroK230"), QStringLiteral("DATAS"));
    difere018(p, QStringLiteral("Q_RegistroK230"), QStringLiteral("QTD-ENC"));

    // Participants, the report and block C (C113, C197, C500): a named part of 016's statement
    // ("<name>-016") off and, where 015 writes something else there, 015's form ("<name>-015") on.
    {
        auto forma015 = [&p](const char* consulta, const char* nome, bool comForma015 = false) {
            auto& blocos = p.BlocosSQL[QString::fromLatin1(consulta)];
            blocos[QString::fromLatin1(nome) + QStringLiteral("-016")] = false;
            if (comForma015)
                blocos[QString::fromLatin1(nome) + QStringLiteral("-015")] = true;
        };
        // A participant that is no legal person: the producer registration of the farmer's own
        // property for the inputs, none for the outputs and the assets' suppliers.
        forma015("Q_Inscricao_0150", "PRODUTOR", true);
        // No section for the card intermediaries without entity.
        forma015("Q_Inscricao", "INTERMEDIADOR");
        // A returned document whatever company issued the return.
        forma015("Q_RegistroC113", "MESMA-EMPRESA");
        // The rate differential with the input category's code. The presumed credit under a
        // document's code is written as 016 writes it, item by item: E110 counts it among the
        // adjustments of credit, which are C197's.
        forma015("Q_RegistroC197", "CODIGO-NOTA");
        forma015("Q_ValidaRegistroC197", "CODIGO-NOTA");
        // Bills: no outputs of profile B, and 33 fields, up to COD_CTA.
        forma015("Q_RegistroC500", "PERFIL", true);
        // 0190 and 0200 declare the items of the bills C500 lists.
        forma015("Q_Registro0190", "PERFIL", true);
        forma015("Q_Registro0200", "PERFIL", true);
        forma015("Q_RegistroC500", "DOC-REF");
        for (Bloco& b : p.Blocos)
            for (Registro& r : b.Registros)
                if (r.Codigo == QStringLiteral("C500"))
                    r.Campos = 33;
    }

    // Blocks D, E and K (K235).
    auto& blocos = p.BlocosSQL;
    // The CT-e voids asked with three arguments; the municipalities of models 57, 63, 67 alone.
    blocos[QStringLiteral("Q_RegistroD100")][QStringLiteral("QUARTO-ARGUMENTO-016")] = false;
    blocos[QStringLiteral("Q_RegistroD100")][QStringLiteral("MUNICIPIOS-018")] = false;
    // The input category's adjustment code alone.
    blocos[QStringLiteral("Q_RegistroD197")][QStringLiteral("AJUSTE-NOTA-018")] = false;
    blocos[QStringLiteral("Q_ValidaRegistroD197")][QStringLiteral("AJUSTE-NOTA-018")] = false;
    blocos[QStringLiteral("Q_Registro0190")][QStringLiteral("AJUSTE-NOTA-018")] = false;
    blocos[QStringLiteral("Q_Registro0200")][QStringLiteral("AJUSTE-NOTA-018")] = false;
    // E110's sums not split by the code, the rate differential by the category's code; E111's two
    // selections; E116's fixed codes.
    for (const char* consulta : {"Q_RegistroE110", "Q_RegistroE116"}) {
        blocos[QString::fromLatin1(consulta)][QStringLiteral("CODIGOS-018")] = false;
        blocos[QString::fromLatin1(consulta)][QStringLiteral("CODIGOS-015")] = true;
        blocos[QString::fromLatin1(consulta)][QStringLiteral("CATEGORIA-018")] = false;
        blocos[QString::fromLatin1(consulta)][QStringLiteral("CATEGORIA-015")] = true;
    }
    // The extra-assessment debits are special debits, and E116 pays them, by the company's switches.
    blocos[QStringLiteral("Q_RegistroE110")][QStringLiteral("DIFAL-E110-018")] = true;
    blocos[QStringLiteral("Q_RegistroE116")][QStringLiteral("ITENS-DIFAL-015")] = true;
    blocos[QStringLiteral("Q_RegistroE111")][QStringLiteral("AUTOMATICO-018")] = false;
    blocos[QStringLiteral("Q_RegistroE111")][QStringLiteral("DEVOLUCOES-015")] = true;
    // K235 dated as consumed; the produced product's sheet required where the substitute is read
    // from it, and deboning keeps the produced product among its inputs.
    for (const char* consulta : {"Q_RegistroK235_DESOSSA", "Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS",
                                 "Q_RegistroK235_Insumos"}) {
        blocos[QString::fromLatin1(consulta)][QStringLiteral("DATAS-018")] = false;
        if (QByteArray(consulta) != "Q_RegistroK235_TENDAL")
            blocos[QString::fromLatin1(consulta)][QStringLiteral("FICHA-015")] = true;
    }
    blocos[QStringLiteral("Q_RegistroK235_DESOSSA")][QStringLiteral("PRODUZIDO-018")] = false;
    return p;
}

}  // namespace efd
