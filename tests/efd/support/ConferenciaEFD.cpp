#include "ConferenciaEFD.h"

#include <QSet>
#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <stdexcept>

namespace efdteste {

namespace {

QString decodifica(const QByteArray& bytes)
{
    QStringDecoder d("windows-1252");
    if (d.isValid())
        return d.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

std::vector<QStringList> LinhasEFD(const QByteArray& arquivo)
{
    std::vector<QStringList> linhas;
    const QString texto = decodifica(arquivo);
    const QStringList brutas = texto.split(QStringLiteral("\r\n"));
    for (int i = 0; i < brutas.size(); ++i) {
        if (i == brutas.size() - 1 && brutas[i].isEmpty())
            break;
        QString l = brutas[i];
        if (l.startsWith(u'|'))
            l.remove(0, 1);
        if (l.endsWith(u'|'))
            l.chop(1);
        linhas.push_back(l.split(u'|'));
    }
    return linhas;
}

QStringList ConfereContagens(const QByteArray& arquivo)
{
    QStringList faltas;
    if (!arquivo.endsWith("\r\n"))
        faltas << QStringLiteral("o arquivo não termina em CR LF");
    const QString texto = decodifica(arquivo);
    const QStringList brutas = texto.split(QStringLiteral("\r\n"));
    for (int i = 0; i + 1 < brutas.size(); ++i) {
        const QString& l = brutas[i];
        if (!l.startsWith(u'|') || !l.endsWith(u'|') || l.size() < 6)
            faltas << QStringLiteral("linha %1 sem a moldura \"|\": %2").arg(i + 1).arg(l);
        if (l.contains(u'\r') || l.contains(u'\n'))
            faltas << QStringLiteral("linha %1 com CR ou LF solto").arg(i + 1);
    }
    const auto linhas = LinhasEFD(arquivo);
    std::map<QString, qint64> porRegistro;
    std::map<QString, qint64> porBloco;
    std::map<QString, qint64> declarados;  // 9900
    std::map<QString, int> vezes9900;
    qint64 linhas9900 = 0;
    for (const QStringList& campos : linhas) {
        const QString reg = campos.value(0);
        ++porRegistro[reg];
        ++porBloco[reg.left(1)];
        if (reg == QStringLiteral("9900")) {
            ++linhas9900;
            declarados[campos.value(1)] = campos.value(2).toLongLong();
            ++vezes9900[campos.value(1)];
        }
    }
    for (const QStringList& campos : linhas) {
        const QString reg = campos.value(0);
        if (reg.size() == 4 && reg.endsWith(QStringLiteral("990")) && reg != QStringLiteral("9990")) {
            const qint64 n = campos.value(1).toLongLong();
            if (n != porBloco[reg.left(1)])
                faltas << QStringLiteral("%1 conta %2 linhas, o bloco tem %3").arg(reg).arg(n).arg(porBloco[reg.left(1)]);
        }
        if (reg == QStringLiteral("9990")) {
            const qint64 n = campos.value(1).toLongLong();
            if (n != porBloco[QStringLiteral("9")])
                faltas << QStringLiteral("9990 conta %1 linhas, o bloco 9 tem %2").arg(n).arg(porBloco[QStringLiteral("9")]);
            if (n != linhas9900 + 3)
                faltas << QStringLiteral("9990 = %1, as linhas 9900 + 3 = %2").arg(n).arg(linhas9900 + 3);
        }
        if (reg == QStringLiteral("9999")) {
            const qint64 n = campos.value(1).toLongLong();
            if (n != qint64(linhas.size()))
                faltas << QStringLiteral("9999 conta %1 linhas, o arquivo tem %2").arg(n).arg(linhas.size());
        }
    }
    for (const auto& [reg, n] : porRegistro) {
        auto it = declarados.find(reg);
        if (it == declarados.end())
            faltas << QStringLiteral("%1 sem linha 9900").arg(reg);
        else if (it->second != n)
            faltas << QStringLiteral("9900 de %1 diz %2, o arquivo tem %3").arg(reg).arg(it->second).arg(n);
    }
    for (const auto& [reg, n] : vezes9900) {
        if (!porRegistro.count(reg))
            faltas << QStringLiteral("9900 de %1, que não está no arquivo").arg(reg);
        if (n > 1)
            faltas << QStringLiteral("%1 linhas 9900 de %2").arg(n).arg(reg);
    }
    for (const char* fixo : {"0000", "9001", "9990", "9999"})
        if (!porRegistro.count(QString::fromLatin1(fixo)) && !linhas.empty() && linhas.front().value(0) == QStringLiteral("0000"))
            faltas << QStringLiteral("sem o registro %1").arg(QString::fromLatin1(fixo));
    if (!linhas.empty() && linhas.back().value(0) != QStringLiteral("9999"))
        faltas << QStringLiteral("a última linha não é 9999");
    return faltas;
}

namespace {

// Simple CSV reading: the tables hold no quoted separators but may quote every value.
QStringList camposCsv(const QString& linha)
{
    QStringList r;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            if (c == u'"' && i + 1 < linha.size() && linha[i + 1] == u'"') {
                atual += u'"';
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                atual += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u',') {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    r << atual;
    return r;
}

std::vector<QStringList> leCsv(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("tabela de leiaute não encontrada: " + arquivo).toStdString());
    std::vector<QStringList> linhas;
    bool primeira = true;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).trimmed();
        if (primeira) {
            primeira = false;
            continue;
        }
        if (!l.isEmpty())
            linhas.push_back(camposCsv(l));
    }
    return linhas;
}

CampoLeiaute campo(const QString& nome, const QString& tipo, const QString& tamanho, const QString& dec,
                   const QString& obrigacao, const QString& entrada = {}, const QString& saida = {})
{
    CampoLeiaute c;
    c.nome = nome;
    c.tipo = tipo;
    QString t = tamanho.trimmed();
    c.exato = t.endsWith(u'*');
    if (c.exato)
        t.chop(1);
    c.tamanho = t.toInt();
    c.decimais = dec.trimmed().toInt();
    c.obrigatorio = obrigacao.trimmed().startsWith(QStringLiteral("O")) && !obrigacao.trimmed().startsWith(QStringLiteral("OC"));
    c.entrada = entrada.trimmed();
    c.saida = saida.trimmed();
    return c;
}

// Registers whose tables break across a page of the guide in both sources, typed from the guide.
void registrosDoGuia(TabelaLeiaute& t)
{
    const QString v = QStringLiteral("02");
    std::vector<CampoLeiaute> e210{campo(QStringLiteral("REG"), QStringLiteral("C"), QStringLiteral("004*"), {}, QStringLiteral("O")),
                                   campo(QStringLiteral("IND_MOV_ST"), QStringLiteral("C"), QStringLiteral("001*"), {}, QStringLiteral("O"))};
    for (const char* n : {"VL_SLD_CRED_ANT_ST", "VL_DEVOL_ST", "VL_RESSARC_ST", "VL_OUT_CRED_ST", "VL_AJ_CREDITOS_ST",
                          "VL_RETENCAO_ST", "VL_OUT_DEB_ST", "VL_AJ_DEBITOS_ST", "VL_SLD_DEV_ANT_ST", "VL_DEDUCOES_ST",
                          "VL_ICMS_RECOL_ST", "VL_SLD_CRED_ST_TRANSPORTAR", "DEB_ESP_ST"})
        e210.push_back(campo(QString::fromLatin1(n), QStringLiteral("N"), {}, v, QStringLiteral("O")));
    t[QStringLiteral("E210")] = e210;
    // E310 of guide 3.1.6 (both sources carry the fields of the first DIFAL layout).
    std::vector<CampoLeiaute> e310{campo(QStringLiteral("REG"), QStringLiteral("C"), QStringLiteral("004*"), {}, QStringLiteral("O")),
                                   campo(QStringLiteral("IND_MOV_FCP_DIFAL"), QStringLiteral("C"), QStringLiteral("001*"), {}, QStringLiteral("O"))};
    for (const char* n : {"VL_SLD_CRED_ANT_DIFAL", "VL_TOT_DEBITOS_DIFAL", "VL_OUT_DEB_DIFAL", "VL_TOT_CREDITOS_DIFAL",
                          "VL_OUT_CRED_DIFAL", "VL_SLD_DEV_ANT_DIFAL", "VL_DEDUCOES_DIFAL", "VL_RECOL_DIFAL",
                          "VL_SLD_CRED_TRANSPORTAR_DIFAL", "DEB_ESP_DIFAL", "VL_SLD_CRED_ANT_FCP", "VL_TOT_DEB_FCP",
                          "VL_OUT_DEB_FCP", "VL_TOT_CRED_FCP", "VL_OUT_CRED_FCP", "VL_SLD_DEV_ANT_FCP", "VL_DEDUCOES_FCP",
                          "VL_RECOL_FCP", "VL_SLD_CRED_TRANSPORTAR_FCP", "DEB_ESP_FCP"})
        e310.push_back(campo(QString::fromLatin1(n), QStringLiteral("N"), {}, v, QStringLiteral("O")));
    t[QStringLiteral("E310")] = e310;
    t[QStringLiteral("1110")] = {
        campo(QStringLiteral("REG"), QStringLiteral("C"), QStringLiteral("004*"), {}, QStringLiteral("O")),
        campo(QStringLiteral("COD_PART"), QStringLiteral("C"), QStringLiteral("060"), {}, QStringLiteral("O")),
        campo(QStringLiteral("COD_MOD"), QStringLiteral("C"), QStringLiteral("002*"), {}, QStringLiteral("O")),
        campo(QStringLiteral("SER"), QStringLiteral("C"), QStringLiteral("004"), {}, QStringLiteral("OC")),
        campo(QStringLiteral("NUM_DOC"), QStringLiteral("N"), QStringLiteral("009"), {}, QStringLiteral("O")),
        campo(QStringLiteral("DT_DOC"), QStringLiteral("N"), QStringLiteral("008*"), {}, QStringLiteral("O")),
        campo(QStringLiteral("CHV_NFE"), QStringLiteral("N"), QStringLiteral("044*"), {}, QStringLiteral("OC")),
        campo(QStringLiteral("NR_MEMO"), QStringLiteral("N"), {}, {}, QStringLiteral("OC")),
        campo(QStringLiteral("QTD"), QStringLiteral("N"), {}, QStringLiteral("03"), QStringLiteral("O")),
        campo(QStringLiteral("UNID"), QStringLiteral("C"), QStringLiteral("006"), {}, QStringLiteral("O")),
    };
}

using TabelaEstruturada = std::map<QString, std::map<int, CampoLeiaute>>;

// A structured table: register, index, code, type, length, decimal, required, required for an
// entry, required for an exit. A name printed
// with accents or broken by a blank ("VL_RETENÇAO_ST", "NR_ MEMO") is read as the guide's name.
TabelaEstruturada leEstruturada(const QString& arquivo)
{
    TabelaEstruturada t;
    for (const QStringList& c : leCsv(arquivo)) {
        QString nome = c.value(2).normalized(QString::NormalizationForm_D);
        nome.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
        t[c.value(0)][c.value(1).toInt()] = campo(nome, c.value(3), c.value(4), c.value(5), c.value(6), c.value(7), c.value(8));
    }
    return t;
}

// The guide's table of a version completed by the newest structured table: a field the guide's
// table could not read, a name it cut, registers it lacks.
TabelaLeiaute leiauteDoGuia(const QString& pasta, const QString& arquivoGuia, TabelaEstruturada& estruturada)
{
    estruturada = leEstruturada(pasta + QStringLiteral("/latest-v19_campos.csv"));
    // The guide's table: version, register, index (REG is 1), field, type, size, dec, required,
    // required for an entry, for an exit, name source, parse_ok.
    std::map<QString, std::map<int, std::pair<CampoLeiaute, bool>>> guia;
    for (const QStringList& c : leCsv(pasta + u'/' + arquivoGuia))
        guia[c.value(1)][c.value(2).toInt()] = {campo(c.value(3), c.value(4), c.value(5), c.value(6), c.value(7), c.value(8), c.value(9)),
                                                c.value(11) == QStringLiteral("yes")};
    TabelaLeiaute t;
    for (const auto& [reg, campos] : guia) {
        std::vector<CampoLeiaute> v;
        for (const auto& [i, par] : campos) {
            if (par.second) {
                v.push_back(par.first);
                // A name the guide's table cut or glued ("VL_", "COFINSIMP") is the structured table's.
                auto r = estruturada.find(reg);
                if (r != estruturada.end() && r->second.count(i)) {
                    const QString cheio = r->second.at(i).nome;
                    QString curto = par.first.nome;
                    if (cheio != curto && QString(cheio).remove(u'_').startsWith(curto.remove(u'_')))
                        v.back().nome = cheio;
                }
                continue;
            }
            auto r = estruturada.find(reg);
            if (r != estruturada.end() && r->second.count(i))
                v.push_back(r->second.at(i));
            else
                v.push_back(par.first);
        }
        // The guide's rows of C113, C115 and C500 break off (after fields 9, 4 and 27): the structured table goes on.
        if (auto r = estruturada.find(reg);
            (reg == QStringLiteral("C113") || reg == QStringLiteral("C115") || reg == QStringLiteral("C500")) &&
            r != estruturada.end())
            for (const auto& [i, c] : r->second)
                if (i > int(v.size()))
                    v.push_back(c);
        t[reg] = v;
    }
    // C500 field 26 is TP_LIGACAO in the guide; its table cuts the name, the structured one drops the underscore.
    if (t.contains(QStringLiteral("C500")) && t[QStringLiteral("C500")].size() > 25)
        t[QStringLiteral("C500")][25].nome = QStringLiteral("TP_LIGACAO");
    // C120 field 5 is COFINS_IMP in the guide; both tables glue it.
    if (t.contains(QStringLiteral("C120")) && t[QStringLiteral("C120")].size() > 4)
        t[QStringLiteral("C120")][4].nome = QStringLiteral("COFINS_IMP");
    for (const auto& [reg, campos] : estruturada) {
        if (t.contains(reg))
            continue;
        std::vector<CampoLeiaute> v{campo(QStringLiteral("REG"), QStringLiteral("C"), QStringLiteral("004*"), {}, QStringLiteral("O"))};
        for (const auto& [i, c] : campos)
            v.push_back(c);
        t[reg] = v;
    }
    return t;
}

// Registers of a structured table whole (REG added when the table starts at field 2).
void substitui(TabelaLeiaute& t, const TabelaEstruturada& fonte, const QStringList& registros)
{
    for (const QString& reg : registros) {
        auto r = fonte.find(reg);
        if (r == fonte.end())
            continue;
        std::vector<CampoLeiaute> v;
        if (!r->second.count(1))
            v.push_back(campo(QStringLiteral("REG"), QStringLiteral("C"), QStringLiteral("004*"), {}, QStringLiteral("O")));
        for (const auto& [i, c] : r->second)
            v.push_back(c);
        t[reg] = v;
    }
}

// The older structured tables lost the decimals of a few amounts (C170's PIS and COFINS bases): an
// amount without decimals takes those of the newest table's field of the same place and name.
void decimaisDoNovo(TabelaEstruturada& guia, const QString& pasta)
{
    const TabelaEstruturada novo = leEstruturada(pasta + QStringLiteral("/latest-v19_campos.csv"));
    for (auto& [reg, campos] : guia)
        for (auto& [i, c] : campos)
            if (auto r = novo.find(reg); c.tipo == QLatin1String("N") && c.decimais == 0 && r != novo.end() && r->second.count(i) &&
                                         r->second.at(i).nome == c.nome)
                c.decimais = r->second.at(i).decimais;
}

}  // namespace

TabelaLeiaute CarregaLeiaute316(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-3.1.6_campos.csv"), estruturada);
    // Registers whose table in the guide's source lost rows at a page break (or, 0500 and G125,
    // the ends of field names): the structured table whole.
    const QStringList incompletos{QStringLiteral("D100"), QStringLiteral("D190"), QStringLiteral("E113"),
                                  QStringLiteral("E116"), QStringLiteral("E250"), QStringLiteral("E316"),
                                  QStringLiteral("0500"), QStringLiteral("G125"), QStringLiteral("K235"),
                                  QStringLiteral("K260")};
    substitui(t, estruturada, incompletos);
    registrosDoGuia(t);
    return t;
}

TabelaLeiaute CarregaLeiaute312(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-3.1.2_campos.csv"), estruturada);
    // The registers the guide's table of 3.1.2 cuts, from the 2023 guide's printed table, and
    // E113, which that table cuts too, from guide 3.0.3's.
    substitui(t, leEstruturada(pasta + QStringLiteral("/ano-2023_campos.csv")),
              {QStringLiteral("0500"), QStringLiteral("C113"), QStringLiteral("C115"), QStringLiteral("C191"),
               QStringLiteral("C500"), QStringLiteral("D100"), QStringLiteral("D190"), QStringLiteral("E116"),
               QStringLiteral("E210"), QStringLiteral("E250"), QStringLiteral("E310"), QStringLiteral("E316"),
               QStringLiteral("K235"), QStringLiteral("K260"), QStringLiteral("1110")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos-E113.csv")), {QStringLiteral("E113")});
    return t;
}

TabelaLeiaute CarregaLeiaute308(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-3.0.8_campos.csv"), estruturada);
    // The registers the guide's table of 3.0.8 cuts, from guide 3.0.3's structured table; C500,
    // whose 40 fields date from 2022, from the 2023 guide's printed table.
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos.csv")),
              {QStringLiteral("0500"), QStringLiteral("C113"), QStringLiteral("C115"), QStringLiteral("C191"),
               QStringLiteral("D100"), QStringLiteral("D190"), QStringLiteral("E001"), QStringLiteral("E113"),
               QStringLiteral("E116"), QStringLiteral("E210"), QStringLiteral("E250"), QStringLiteral("E310"),
               QStringLiteral("E316"), QStringLiteral("K235"), QStringLiteral("K260")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/ano-2023_campos.csv")), {QStringLiteral("C500")});
    return t;
}

TabelaLeiaute CarregaLeiaute303(const QString& pasta)
{
    // Guide 3.0.3's structured table whole, REG added to each register, the decimals it lost
    // from the newest table.
    TabelaEstruturada guia = leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos-todos.csv"));
    decimaisDoNovo(guia, pasta);
    QStringList registros;
    for (const auto& r : guia)
        registros << r.first;
    TabelaLeiaute t;
    substitui(t, guia, registros);
    // Names the table glues: TP_LIGACAO (C500 field 26), COFINS_IMP (C120 field 5).
    t[QStringLiteral("C500")][25].nome = QStringLiteral("TP_LIGACAO");
    t[QStringLiteral("C120")][4].nome = QStringLiteral("COFINS_IMP");
    return t;
}

namespace {

// E210 and 0500, which the guide's tables of 2.0.0 and 2.0.3 cut, from the structured table of
// guide 2.0.20 (their fields did not change in between).
void cortadosDe2020(TabelaLeiaute& t, const QString& pasta)
{
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.20_campos-todos.csv")), {QStringLiteral("E210"), QStringLiteral("0500")});
}

}  // namespace

// 1400's field 02 is COD_ITEM, the 0200 item, in the guides before the state's IPM codes (2.0.15);
// the tables of 2.0.0 and 2.0.3 name it COD_ITEM_IPM, a name completed from a later guide.
static void codigoDoItem1400(TabelaLeiaute& t)
{
    auto r = t.find(QStringLiteral("1400"));
    if (r != t.end() && r->size() > 1 && (*r)[1].nome == QLatin1String("COD_ITEM_IPM"))
        (*r)[1].nome = QStringLiteral("COD_ITEM");
}

TabelaLeiaute CarregaLeiaute200(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-2.0.0_campos.csv"), estruturada);
    cortadosDe2020(t, pasta);
    codigoDoItem1400(t);
    return t;
}

TabelaLeiaute CarregaLeiaute203(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-2.0.3_campos.csv"), estruturada);
    // The guide's table of 2.0.3 reads two fields of 0600 into 9999: its neighbour's two fields.
    t[QStringLiteral("9999")] = CarregaLeiaute200(pasta).value(QStringLiteral("9999"));
    cortadosDe2020(t, pasta);
    // Its E116 and E250 rows stop before field 10, MES_REF, which the guide prints (in force from
    // January 2011).
    for (const char* r : {"E116", "E250"})
        if (t.value(QLatin1String(r)).size() == 9)
            t[QLatin1String(r)].push_back(campo(QStringLiteral("MES_REF"), QStringLiteral("N"), QStringLiteral("006*"), {}, QStringLiteral("O")));
    codigoDoItem1400(t);
    return t;
}

void AplicaVigencia(TabelaLeiaute& tabela, const QDate& inicio)
{
    // Fields the guides add at the end of a register from a date: the register's length before it.
    static const struct {
        const char* registro;
        int campos;
        QDate desde;
    } cortes[] = {
        {"C190", 11, QDate(2010, 1, 1)}, {"C500", 25, QDate(2010, 1, 1)}, {"D500", 23, QDate(2010, 1, 1)},
        {"1500", 25, QDate(2010, 1, 1)}, {"0205", 4, QDate(2010, 1, 1)},  {"C120", 5, QDate(2010, 1, 1)},
        // Guide 2.0.0 dated MES_REF from July 2010; 2.0.3 moved it to January 2011.
        {"E116", 9, QDate(2011, 1, 1)},  {"E250", 9, QDate(2011, 1, 1)},
    };
    for (const auto& c : cortes) {
        auto it = tabela.find(QLatin1String(c.registro));
        if (inicio < c.desde && it != tabela.end() && int(it->size()) > c.campos)
            it->resize(std::size_t(c.campos));
    }
}

namespace {

// Registers in force from a date (first to last code of a range, in the guide's order), and the
// date from which the guide requires them of every file (none: only when there is data).
struct Vigencia {
    const char* primeiro;
    const char* ultimo;
    QDate desde;
    QDate sempreDesde;
};

const Vigencia Vigencias[] = {
    {"C105", "C105", QDate(2010, 1, 1), {}},
    {"1700", "1710", QDate(2010, 1, 1), {}},
    {"1800", "1800", QDate(2010, 1, 1), {}},
    // Block G and the asset registers of block 0: from July 2010 in guide 2.0.0, from January
    // 2011 since guide 2.0.3.
    {"0300", "0305", QDate(2011, 1, 1), {}},
    {"0500", "0500", QDate(2011, 1, 1), {}},
    {"0600", "0600", QDate(2011, 1, 1), {}},
    {"G001", "G001", QDate(2011, 1, 1), QDate(2011, 1, 1)},
    {"G110", "G140", QDate(2011, 1, 1), {}},
    {"G990", "G990", QDate(2011, 1, 1), QDate(2011, 1, 1)},
    {"1900", "1926", QDate(2011, 1, 1), {}},
    // Guide 2.0.9's registers of July 2012; 1010 of every file.
    {"D195", "D197", QDate(2012, 7, 1), {}},
    {"H020", "H020", QDate(2012, 7, 1), {}},
    {"1010", "1010", QDate(2012, 7, 1), QDate(2012, 7, 1)},
    {"1390", "1391", QDate(2012, 7, 1), {}},
    // Block K and 0210 from 2016; K001 and K990 in every file from 2017, the rest for those the
    // production ledger obliges.
    {"0210", "0210", QDate(2016, 1, 1), {}},
    {"K001", "K001", QDate(2016, 1, 1), QDate(2017, 1, 1)},
    {"K100", "K302", QDate(2016, 1, 1), {}},
    {"K990", "K990", QDate(2016, 1, 1), QDate(2017, 1, 1)},
    {"C101", "C101", QDate(2016, 1, 1), {}},
    {"E300", "E316", QDate(2016, 1, 1), {}},
    {"B001", "B990", QDate(2019, 1, 1), {}},
};

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

bool EmVigencia(const QString& registro, const QDate& inicio)
{
    for (const Vigencia& v : Vigencias)
        if (registro.left(1) == QLatin1String(v.primeiro).left(1) && registro >= QLatin1String(v.primeiro) &&
            registro <= QLatin1String(v.ultimo))
            return !(inicio < v.desde);
    return true;
}

QStringList ConfereVigencia(const QByteArray& arquivo)
{
    QStringList faltas;
    const std::vector<QStringList> linhas = LinhasEFD(arquivo);
    if (linhas.empty() || linhas.front().value(0) != QLatin1String("0000"))
        return faltas;
    const QDate inicio = QDate::fromString(linhas.front().value(3), QStringLiteral("ddMMyyyy"));
    if (!inicio.isValid())
        return {QStringLiteral("linha 1: 0000.DT_INI \"%1\" não é uma data").arg(linhas.front().value(3))};
    std::vector<bool> visto(std::size(Vigencias), false);
    int n = 0;
    for (const QStringList& l : linhas) {
        ++n;
        const QString reg = l.value(0);
        for (std::size_t k = 0; k < std::size(Vigencias); ++k) {
            const Vigencia& v = Vigencias[k];
            // Codes of one block compare in the guide's order.
            if (reg.left(1) != QLatin1String(v.primeiro).left(1) || reg < QLatin1String(v.primeiro) || reg > QLatin1String(v.ultimo))
                continue;
            if (!visto[k] && inicio < v.desde)
                faltas << QStringLiteral("linha %1: registro %2 antes da sua vigência (%3)").arg(n).arg(reg, Data(v.desde));
            visto[k] = true;
        }
    }
    for (std::size_t k = 0; k < std::size(Vigencias); ++k)
        if (Vigencias[k].sempreDesde.isValid() && !visto[k] && inicio >= Vigencias[k].sempreDesde)
            faltas << QStringLiteral("sem o registro %1, obrigatório a partir de %2")
                          .arg(QLatin1String(Vigencias[k].primeiro), Data(Vigencias[k].sempreDesde));
    return faltas;
}

QStringList ConferePerfil(const QByteArray& arquivo)
{
    // The profiles (IND_PERFIL) whose files may hold each register.
    static const struct {
        const char* primeiro;
        const char* ultimo;
        const char* perfis;
    } regras[] = {
        {"C300", "C330", "BC"},
        {"C350", "C390", "A"},
        {"C410", "C410", "AB"},
        {"C460", "C480", "A"},
    };
    QStringList faltas;
    QString perfil;
    QSet<QString> vistos;
    int n = 0;
    for (const QStringList& l : LinhasEFD(arquivo)) {
        ++n;
        const QString reg = l.value(0);
        if (reg == QLatin1String("0000"))
            perfil = l.value(13);
        if (perfil.isEmpty() || vistos.contains(reg))
            continue;
        for (const auto& r : regras)
            if (reg >= QLatin1String(r.primeiro) && reg <= QLatin1String(r.ultimo) && !QLatin1String(r.perfis).contains(perfil)) {
                faltas << QStringLiteral("linha %1: registro %2 fora do perfil %3").arg(n).arg(reg, perfil);
                vistos.insert(reg);
            }
    }
    return faltas;
}

TabelaLeiaute CarregaCortadosCD2020(const QString& pasta)
{
    TabelaLeiaute t;
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.20_campos-todos.csv")),
              {QStringLiteral("C115"), QStringLiteral("C350"), QStringLiteral("C500"), QStringLiteral("D100"), QStringLiteral("D190")});
    return t;
}

TabelaLeiaute CarregaLeiaute301(const QString& pasta)
{
    // Guide 3.0.1's structured table whole, REG added to each register, the decimals it lost as
    // 3.0.3's; the rows it cuts (C115
    // and C410) from guide 3.0.3's, and 0990, which it lacks, from the guide's own table.
    TabelaLeiaute t;
    TabelaEstruturada guia = leEstruturada(pasta + QStringLiteral("/guia-3.0.1_campos.csv"));
    decimaisDoNovo(guia, pasta);
    QStringList registros;
    for (const auto& r : guia)
        registros << r.first;
    substitui(t, guia, registros);
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos-todos.csv")), {QStringLiteral("C115"), QStringLiteral("C410")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.1_campos-0990.csv")), {QStringLiteral("0990")});
    return t;
}

namespace {

// A guide's structured table whole, REG added to each register, the decimals it lost from the
// newest table.
TabelaLeiaute estruturadaInteira(const QString& pasta, const QString& arquivo)
{
    TabelaLeiaute t;
    TabelaEstruturada guia = leEstruturada(pasta + u'/' + arquivo);
    decimaisDoNovo(guia, pasta);
    QStringList registros;
    for (const auto& r : guia)
        registros << r.first;
    substitui(t, guia, registros);
    return t;
}

}  // namespace

TabelaLeiaute CarregaLeiaute221(const QString& pasta)
{
    // Guide 2.0.22's table; 0460, whose text field it cuts, from guide 2.0.20's.
    TabelaLeiaute t = estruturadaInteira(pasta, QStringLiteral("guia-2.0.22_campos.csv"));
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.20_campos-todos.csv")), {QStringLiteral("0460")});
    return t;
}

// A guide of 2013 or 2014 from the guide's table per version, the registers its rows cut from
// guide 2.0.20's structured table.
static TabelaLeiaute guiaDe2013e2014(const QString& pasta, const QString& arquivoGuia)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, arquivoGuia, estruturada);
    // 2.0.15's rows of C113 and C500 are whole (9 and 27 fields): the newest table's later fields
    // are not of that guide.
    t[QStringLiteral("C113")].resize(9);
    t[QStringLiteral("C500")].resize(27);
    // The registers its rows cut, from guide 2.0.20's structured table.
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.20_campos-todos.csv")),
              {QStringLiteral("C115"), QStringLiteral("D100"), QStringLiteral("D190")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.20_campos-todos.csv")),
              {QStringLiteral("0500"), QStringLiteral("E116"), QStringLiteral("E210"), QStringLiteral("E250"),
               QStringLiteral("K235")});
    return t;
}

TabelaLeiaute CarregaLeiaute215(const QString& pasta)
{
    return guiaDe2013e2014(pasta, QStringLiteral("guia-2.0.15_campos.csv"));
}

TabelaLeiaute CarregaLeiaute213(const QString& pasta)
{
    TabelaLeiaute t = guiaDe2013e2014(pasta, QStringLiteral("guia-2.0.13_campos.csv"));
    // Its H001 row has a third field (COD_ITEM) that no guide's H001 has.
    t[QStringLiteral("H001")].resize(2);
    return t;
}

TabelaLeiaute CarregaLeiaute212(const QString& pasta)
{
    return guiaDe2013e2014(pasta, QStringLiteral("guia-2.0.12_campos.csv"));
}

TabelaLeiaute CarregaLeiaute210(const QString& pasta)
{
    return guiaDe2013e2014(pasta, QStringLiteral("guia-2.0.10_campos.csv"));
}

TabelaLeiaute CarregaLeiaute207(const QString& pasta)
{
    // Guide 2.0.7, the nearest published before January 2012 (the table holds no 2.0.4B).
    TabelaLeiaute t = guiaDe2013e2014(pasta, QStringLiteral("guia-2.0.7_campos.csv"));
    // Layout 005's H005 ends with VL_INV.
    t[QStringLiteral("H005")].resize(3);
    return t;
}

TabelaLeiaute CarregaLeiaute219(const QString& pasta)
{
    return estruturadaInteira(pasta, QStringLiteral("guia-2.0.20_campos-todos.csv"));
}

TabelaLeiaute CarregaLeiaute218(const QString& pasta)
{
    TabelaLeiaute t = CarregaLeiaute219(pasta);
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.17_campos-0200-C113.csv")),
              {QStringLiteral("0200"), QStringLiteral("C113")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-2.0.18_campos-E310.csv")), {QStringLiteral("E310")});
    return t;
}

TabelaLeiaute CarregaLeiaute306(const QString& pasta)
{
    TabelaEstruturada estruturada;
    TabelaLeiaute t = leiauteDoGuia(pasta, QStringLiteral("guia-3.0.6_campos.csv"), estruturada);
    // The registers the guide's table of 3.0.6 cuts, from guide 3.0.3's structured table (the
    // whole table nearest in time, whose C500 has the 33 fields of 2021).
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos.csv")),
              {QStringLiteral("0500"), QStringLiteral("C113"), QStringLiteral("C115"), QStringLiteral("C191"),
               QStringLiteral("D100"), QStringLiteral("D190"), QStringLiteral("E113"), QStringLiteral("E116"),
               QStringLiteral("E210"), QStringLiteral("E250"), QStringLiteral("E310"), QStringLiteral("E316"),
               QStringLiteral("K235")});
    substitui(t, leEstruturada(pasta + QStringLiteral("/guia-3.0.3_campos-2021.csv")),
              {QStringLiteral("0150"), QStringLiteral("C001"), QStringLiteral("C470"), QStringLiteral("C500"),
               QStringLiteral("D510"), QStringLiteral("1110")});
    // C500 field 26 is TP_LIGACAO in the guide; the structured table drops the underscore.
    t[QStringLiteral("C500")][25].nome = QStringLiteral("TP_LIGACAO");
    return t;
}

QStringList ConfereReferencias(const QByteArray& arquivo, const TabelaLeiaute& tabela)
{
    // A field of these names refers to the code of its block-0 register (the register's own
    // second field); units are named in three ways.
    static const QMap<QString, QString> alvos{
        {QStringLiteral("COD_PART"), QStringLiteral("0150")}, {QStringLiteral("COD_ITEM"), QStringLiteral("0200")},
        {QStringLiteral("COD_ITEM_ORI"), QStringLiteral("0200")}, {QStringLiteral("COD_ITEM_DEST"), QStringLiteral("0200")},
        {QStringLiteral("COD_INS_SUBST"), QStringLiteral("0200")}, {QStringLiteral("COD_ITEM_COMP"), QStringLiteral("0200")},
        {QStringLiteral("UNID"), QStringLiteral("0190")},     {QStringLiteral("UNID_INV"), QStringLiteral("0190")},
        {QStringLiteral("UNID_CONV"), QStringLiteral("0190")}, {QStringLiteral("COD_NAT"), QStringLiteral("0400")},
        {QStringLiteral("COD_INF"), QStringLiteral("0450")},  {QStringLiteral("COD_OBS"), QStringLiteral("0460")},
    };
    const std::vector<QStringList> linhas = LinhasEFD(arquivo);
    QMap<QString, QSet<QString>> codigos;
    QMap<QString, int> vezes;
    for (const QStringList& l : linhas)
        if (l.size() > 1 && std::find(alvos.cbegin(), alvos.cend(), l[0]) != alvos.cend()) {
            codigos[l[0]].insert(l[1]);
            ++vezes[l[0]];
        }
    QStringList faltas;
    for (auto it = vezes.constBegin(); it != vezes.constEnd(); ++it)
        if (it.value() != codigos[it.key()].size())
            faltas << QStringLiteral("%1: códigos repetidos").arg(it.key());
    // Each item's inventory unit and the units its 0220 lines convert.
    QMap<QString, QString> unidadeInventario;
    QMap<QString, QSet<QString>> conversoes;
    {
        QString item;
        for (const QStringList& l : linhas) {
            const auto def = tabela.constFind(l.value(0));
            const auto valor = [&](const char* nome) {
                if (def != tabela.constEnd())
                    for (std::size_t i = 0; i < def->size() && int(i) < l.size(); ++i)
                        if ((*def)[i].nome == QLatin1String(nome))
                            return l[int(i)];
                return QString();
            };
            if (l.value(0) == QLatin1String("0200")) {
                item = l.value(1);
                unidadeInventario.insert(item, valor("UNID_INV"));
            } else if (l.value(0) == QLatin1String("0220")) {
                conversoes[item].insert(valor("UNID_CONV"));
            }
        }
    }
    int n = 0;
    for (const QStringList& l : linhas) {
        ++n;
        auto def = tabela.constFind(l.value(0));
        if (def == tabela.constEnd())
            continue;
        // The guide's rule of C170 field 06: a unit other than the item's inventory unit has its
        // conversion factor in a 0220 line of the item.
        if (l[0] == QLatin1String("C170") && def->size() > 5 && (*def)[2].nome == QLatin1String("COD_ITEM") &&
            (*def)[5].nome == QLatin1String("UNID") && l.size() > 5) {
            const QString& item = l[2];
            const QString& unidade = l[5];
            if (!unidade.isEmpty() && unidadeInventario.contains(item) && unidade != unidadeInventario.value(item) &&
                !conversoes.value(item).contains(unidade))
                faltas << QStringLiteral("linha %1: C170.UNID \"%2\" ≠ 0200.UNID_INV \"%3\" do item \"%4\" sem linha 0220")
                              .arg(n)
                              .arg(unidade, unidadeInventario.value(item), item);
        }
        for (std::size_t i = 0; i < def->size() && int(i) < l.size(); ++i) {
            const QString alvo = alvos.value((*def)[i].nome);
            if (alvo.isEmpty() || alvo == l[0] || l[int(i)].isEmpty())
                continue;
            if (!codigos.value(alvo).contains(l[int(i)]))
                faltas << QStringLiteral("linha %1: %2.%3 \"%4\" sem linha %5").arg(n).arg(l[0], (*def)[i].nome, l[int(i)], alvo);
        }
    }
    return faltas;
}

bool CampoLeiaute::obrigatorioEm(int direcao) const
{
    const auto o = [](const QString& v) { return v.startsWith(u'O') && !v.startsWith(QLatin1String("OC")); };
    if (obrigatorio)
        return true;
    if (direcao == 0)
        return o(entrada);
    if (direcao == 1)
        return o(saida);
    if (entrada.isEmpty())
        return o(saida);
    if (saida.isEmpty())
        return o(entrada);
    return o(entrada) && o(saida);
}

namespace {

// The fields of C100 the guide requires of a complementary document (COD_SIT 06, 07) and of one of
// a special regime (08); the others are optional there.
bool exigidoNaSituacao(const QString& sit, const QString& nome)
{
    static const QStringList complementar{QStringLiteral("REG"), QStringLiteral("IND_EMIT"), QStringLiteral("COD_PART"),
                                          QStringLiteral("COD_MOD"), QStringLiteral("COD_SIT"), QStringLiteral("NUM_DOC"),
                                          QStringLiteral("DT_DOC")};
    static const QStringList especial{QStringLiteral("REG"), QStringLiteral("IND_OPER"), QStringLiteral("IND_EMIT"),
                                      QStringLiteral("COD_PART"), QStringLiteral("COD_MOD"), QStringLiteral("COD_SIT"),
                                      QStringLiteral("NUM_DOC"), QStringLiteral("DT_DOC")};
    return (sit == QLatin1String("08") ? especial : complementar).contains(nome);
}

}  // namespace

QStringList ConfereLeiaute(const QByteArray& arquivo, const TabelaLeiaute& tabela, const QStringList& registros, Obrigacoes obrigacoes)
{
    const bool porDirecao = obrigacoes == Obrigacoes::PorDirecao;
    static const QRegularExpression numero(QStringLiteral("^-?([0-9]+)(,([0-9]+))?$"));
    QStringList faltas;
    int n = 0;
    // The direction of the document being read (IND_OPER of C100, C500, D100, D500), over the
    // registers of its group ("C1" for C100 and its children), and a special-regime C100 waiting
    // for its C190.
    int direcao = -1;
    QString grupo;
    int especialSemC190 = 0;
    const auto fechaEspecial = [&] {
        if (especialSemC190 && porDirecao)
            faltas << QStringLiteral("linha %1: C100 de COD_SIT 08 sem C190").arg(especialSemC190);
        especialSemC190 = 0;
    };
    QDate inicio;
    for (const QStringList& campos : LinhasEFD(arquivo)) {
        ++n;
        const QString reg = campos.value(0);
        if (reg == QLatin1String("0000"))
            inicio = QDate::fromString(campos.value(3), QStringLiteral("ddMMyyyy"));
        if (reg.left(2) != grupo) {
            direcao = -1;
            grupo.clear();
        }
        if (reg == QLatin1String("C100") || (reg == QLatin1String("C990")))
            fechaEspecial();
        if (reg == QLatin1String("C190"))
            especialSemC190 = 0;
        if (!registros.isEmpty() && !registros.contains(reg))
            continue;
        auto it = tabela.constFind(reg);
        if (it == tabela.constEnd()) {
            faltas << QStringLiteral("linha %1: registro %2 fora do leiaute").arg(n).arg(reg);
            continue;
        }
        const std::vector<CampoLeiaute>& def = *it;
        if (campos.size() != int(def.size())) {
            faltas << QStringLiteral("linha %1: %2 com %3 campos, o leiaute tem %4").arg(n).arg(reg).arg(campos.size()).arg(def.size());
            continue;
        }
        // A cancelled, denied or voided document carries only its identification: the guide leaves
        // its other fields empty, required or not.
        bool cancelado = false;
        QString situacao, modelo, emitente;
        for (int i = 0; i < campos.size(); ++i) {
            const QString& nome = def[size_t(i)].nome;
            if (nome == QLatin1String("IND_EMIT")) {
                emitente = campos[i];
            } else if (nome == QLatin1String("COD_SIT")) {
                situacao = campos[i];
                cancelado = QStringList{QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")}.contains(campos[i]);
            } else if (nome == QLatin1String("COD_MOD")) {
                modelo = campos[i];
            } else if (nome == QLatin1String("IND_OPER") && !campos[i].isEmpty() &&
                       QStringList{QStringLiteral("C100"), QStringLiteral("C500"), QStringLiteral("D100"), QStringLiteral("D500")}.contains(reg)) {
                direcao = campos[i] == QLatin1String("0") ? 0 : 1;
                grupo = reg.left(2);
            }
        }
        // A complementary or special-regime C100 requires only what the guide lists for it; from
        // April 2012 an NF-e of a special regime also its key.
        const bool situacaoPropria = reg == QLatin1String("C100") &&
                                     QStringList{QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08")}.contains(situacao);
        if (reg == QLatin1String("C100") && situacao == QLatin1String("08"))
            especialSemC190 = n;
        for (int i = 0; i < campos.size(); ++i) {
            const QString& v = campos[i];
            const CampoLeiaute& c = def[size_t(i)];
            const QString onde = QStringLiteral("linha %1: %2.%3 \"%4\"").arg(n).arg(reg, c.nome, v);
            if (v.isEmpty()) {
                bool exigido = (porDirecao ? c.obrigatorioEm(reg.left(2) == grupo ? direcao : -1) : c.obrigatorio) && !cancelado;
                if (!porDirecao) {
                    if (exigido)
                        faltas << onde + QStringLiteral(" obrigatório vazio");
                    continue;
                }
                if (situacaoPropria)
                    exigido = exigidoNaSituacao(situacao, c.nome) ||
                              (c.nome == QLatin1String("CHV_NFE") && situacao == QLatin1String("08") && modelo == QLatin1String("55") &&
                               inicio.isValid() && inicio >= QDate(2012, 4, 1));
                // A referenced document of the informant's own issue names no participant (the
                // guide's key of C113 leaves it out).
                if (reg == QLatin1String("C113") && c.nome == QLatin1String("COD_PART") && campos.value(2) == QLatin1String("0"))
                    exigido = false;
                // An NFC-e names no participant; only an NF-e or NFC-e has a key.
                if (reg == QLatin1String("C100") && modelo == QLatin1String("65") && c.nome == QLatin1String("COD_PART"))
                    exigido = false;
                if (reg == QLatin1String("C100") && c.nome == QLatin1String("CHV_NFE") && modelo != QLatin1String("55") &&
                    modelo != QLatin1String("65"))
                    exigido = false;
                // A third party's NF-e needs its key only from April 2012: the guide of the months
                // before (2.0.7, C100 field 09) validates the key of the informant's own issue and
                // puts off every other situation to that month, whatever its table's column says.
                if (reg == QLatin1String("C100") && c.nome == QLatin1String("CHV_NFE") && emitente == QLatin1String("1") &&
                    inicio.isValid() && inicio < QDate(2012, 4, 1))
                    exigido = false;
                if (exigido)
                    faltas << onde + QStringLiteral(" obrigatório vazio");
                continue;
            }
            if (v != v.trimmed())
                faltas << onde + QStringLiteral(" com brancos nas pontas");
            int tamanho = int(v.size());
            if (c.tipo == QStringLiteral("N")) {
                const auto m = numero.match(v);
                if (!m.hasMatch()) {
                    faltas << onde + QStringLiteral(" não é numérico");
                    continue;
                }
                const int casas = int(m.captured(3).size());
                if (casas > c.decimais)
                    faltas << onde + QStringLiteral(" com %1 decimais, o leiaute aceita %2").arg(casas).arg(c.decimais);
                tamanho = int(m.captured(1).size()) + casas;
            }
            if (c.tamanho > 0 && (c.exato ? tamanho != c.tamanho : tamanho > c.tamanho))
                faltas << onde + QStringLiteral(" com tamanho %1, o leiaute pede %2%3")
                                     .arg(tamanho)
                                     .arg(c.tamanho)
                                     .arg(c.exato ? QStringLiteral(" exato") : QString());
        }
    }
    fechaEspecial();
    return faltas;
}

QStringList ConfereColunas(const QString& registro, const QStringList& colunas, int campos, const TabelaLeiaute& tabela)
{
    QStringList faltas;
    auto it = tabela.constFind(registro);
    if (it == tabela.constEnd())
        return {QStringLiteral("%1 fora do leiaute").arg(registro)};
    if (campos != int(it->size()))
        faltas << QStringLiteral("%1 escreve %2 campos, o leiaute tem %3").arg(registro).arg(campos).arg(it->size());
    for (int i = 0; i < campos && i < int(it->size()) && i < colunas.size(); ++i)
        if (colunas[i].compare((*it)[size_t(i)].nome, Qt::CaseInsensitive) != 0)
            faltas << QStringLiteral("%1 campo %2: coluna %3, o leiaute diz %4").arg(registro).arg(i + 1).arg(colunas[i], (*it)[size_t(i)].nome);
    if (colunas.size() < campos)
        faltas << QStringLiteral("%1 tem %2 colunas para %3 campos").arg(registro).arg(colunas.size()).arg(campos);
    return faltas;
}

}  // namespace efdteste
