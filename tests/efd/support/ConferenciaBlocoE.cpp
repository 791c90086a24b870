/*
 * Recomputes the tax assessment fields of block E from the other lines of the same file, and
 * checks that declared codes are used and accounts are declared. Both public functions split the
 * file into lines, name the fields through the layout table, and return one Portuguese message per
 * difference, so an empty list means nothing was found. The block E check first sums the
 * documents, then walks the E registers gathering the children's totals, and compares at the end
 * of each group or of the file. Amounts are held as whole cents, so sums and comparisons are
 * exact.
 */
#include "ConferenciaBlocoE.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <initializer_list>

namespace efdteste {

// Reads a decimal-comma amount as cents: "1234,5" gives "1234" and "5" padded to "50", so 123450.
// Digits after the second decimal are dropped, not rounded, and text that isn't a number counts as
// 0.
qint64 Centavos(const QString& valor)
{
    // A blank field equals "0,00" in every comparison built on this function.
    if (valor.isEmpty())
        return 0;
    // The sign is taken off first because the integer part alone would lose it: "-0,05" has the
    // integer part "-0", which converts to 0. Negating the finished total gives -5.
    const bool negativo = valor.startsWith(u'-');
    const QString v = negativo ? valor.mid(1) : valor;
    const QString inteira = v.section(u',', 0, 0);
    // The padding covers one decimal, no decimals and no comma at all: "7" has an empty fraction,
    // which becomes "00" and gives 700.
    const QString fracao = (v.section(u',', 1, 1) + QStringLiteral("00")).left(2);
    const qint64 c = inteira.toLongLong() * 100 + fracao.toLongLong();
    return negativo ? -c : c;
}

namespace {

// The inverse of Centavos, for the messages. The sign is written apart from the digits because -5
// / 100 is 0 and would print without it; here -5 becomes "-0,05".
QString Reais(qint64 c)
{
    const QString s = QStringLiteral("%1,%2").arg(qAbs(c) / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
    return c < 0 ? QStringLiteral("-") + s : s;
}

// Block E's registers in the guide's field order, the same in every layout read here: the
// published tables of a few guides garble these names, the order never changed.
const QMap<QString, QStringList>& CamposBlocoE()
{
    // A name's position in its list is its index in the line, with REG at 0, so a name can't be
    // added or left out in the middle without shifting the ones after it. Some lists stop at the
    // last field that the checks read.
    static const QMap<QString, QStringList> c{
        {QStringLiteral("E110"),
         QStringList{QStringLiteral("REG"), QStringLiteral("VL_TOT_DEBITOS"), QStringLiteral("VL_AJ_DEBITOS"),
                     QStringLiteral("VL_TOT_AJ_DEBITOS"), QStringLiteral("VL_ESTORNOS_CRED"), QStringLiteral("VL_TOT_CREDITOS"),
                     QStringLiteral("VL_AJ_CREDITOS"), QStringLiteral("VL_TOT_AJ_CREDITOS"), QStringLiteral("VL_ESTORNOS_DEB"),
                     QStringLiteral("VL_SLD_CREDOR_ANT"), QStringLiteral("VL_SLD_APURADO"), QStringLiteral("VL_TOT_DED"),
                     QStringLiteral("VL_ICMS_RECOLHER"), QStringLiteral("VL_SLD_CREDOR_TRANSPORTAR"), QStringLiteral("DEB_ESP")}},
        {QStringLiteral("E111"), QStringList{QStringLiteral("REG"), QStringLiteral("COD_AJ_APUR"), QStringLiteral("DESCR_COMPL_AJ"),
                                             QStringLiteral("VL_AJ_APUR")}},
        {QStringLiteral("E116"), QStringList{QStringLiteral("REG"), QStringLiteral("COD_OR"), QStringLiteral("VL_OR")}},
        {QStringLiteral("E210"),
         QStringList{QStringLiteral("REG"), QStringLiteral("IND_MOV_ST"), QStringLiteral("VL_SLD_CRED_ANT_ST"),
                     QStringLiteral("VL_DEVOL_ST"), QStringLiteral("VL_RESSARC_ST"), QStringLiteral("VL_OUT_CRED_ST"),
                     QStringLiteral("VL_AJ_CREDITOS_ST"), QStringLiteral("VL_RETENCAO_ST"), QStringLiteral("VL_OUT_DEB_ST"),
                     QStringLiteral("VL_AJ_DEBITOS_ST"), QStringLiteral("VL_SLD_DEV_ANT_ST"), QStringLiteral("VL_DEDUCOES_ST"),
                     QStringLiteral("VL_ICMS_RECOL_ST"), QStringLiteral("VL_SLD_CRED_ST_TRANSPORTAR"), QStringLiteral("DEB_ESP_ST")}},
        {QStringLiteral("E250"), QStringList{QStringLiteral("REG"), QStringLiteral("COD_OR"), QStringLiteral("VL_OR")}},
        {QStringLiteral("E310"),
         QStringList{QStringLiteral("REG"), QStringLiteral("IND_MOV_FCP_DIFAL"), QStringLiteral("VL_SLD_CRED_ANT_DIFAL"),
                     QStringLiteral("VL_TOT_DEBITOS_DIFAL"), QStringLiteral("VL_OUT_DEB_DIFAL"), QStringLiteral("VL_TOT_CREDITOS_DIFAL"),
                     QStringLiteral("VL_OUT_CRED_DIFAL"), QStringLiteral("VL_SLD_DEV_ANT_DIFAL"), QStringLiteral("VL_DEDUCOES_DIFAL"),
                     QStringLiteral("VL_RECOL_DIFAL"), QStringLiteral("VL_SLD_CRED_TRANSPORTAR_DIFAL"), QStringLiteral("DEB_ESP_DIFAL"),
                     QStringLiteral("VL_SLD_CRED_ANT_FCP"), QStringLiteral("VL_TOT_DEB_FCP"), QStringLiteral("VL_OUT_DEB_FCP"),
                     QStringLiteral("VL_TOT_CRED_FCP"), QStringLiteral("VL_OUT_CRED_FCP"), QStringLiteral("VL_SLD_DEV_ANT_FCP"),
                     QStringLiteral("VL_DEDUCOES_FCP"), QStringLiteral("VL_RECOL_FCP"), QStringLiteral("VL_SLD_CRED_TRANSPORTAR_FCP"),
                     QStringLiteral("DEB_ESP_FCP")}},
        {QStringLiteral("E316"), QStringList{QStringLiteral("REG"), QStringLiteral("COD_OR"), QStringLiteral("VL_OR")}},
        {QStringLiteral("E510"), QStringList{QStringLiteral("REG"), QStringLiteral("CFOP"), QStringLiteral("CST_IPI"),
                                             QStringLiteral("VL_CONT_IPI"), QStringLiteral("VL_BC_IPI"), QStringLiteral("VL_IPI")}},
        {QStringLiteral("E520"),
         QStringList{QStringLiteral("REG"), QStringLiteral("VL_SD_ANT_IPI"), QStringLiteral("VL_DEB_IPI"), QStringLiteral("VL_CRED_IPI"),
                     QStringLiteral("VL_OD_IPI"), QStringLiteral("VL_OC_IPI"), QStringLiteral("VL_SC_IPI"), QStringLiteral("VL_SD_IPI")}},
        {QStringLiteral("E530"), QStringList{QStringLiteral("REG"), QStringLiteral("IND_AJ"), QStringLiteral("VL_AJ")}},
    };
    return c;
}

// A line of the file with its number and its fields read by the guide's names.
struct Linha {
    int numero = 0;
    QStringList campos;
    // Points into the caller's layout table, which must outlive the line; null when the table
    // doesn't have the register.
    const std::vector<CampoLeiaute>* def = nullptr;

    // Needs at least one field in the line, since the index isn't checked.
    const QString& reg() const { return campos[0]; }
    // The 14 fields include REG. The field count is the only thing that tells this form from the
    // later, longer one.
    bool de2016() const { return campos[0] == QLatin1String("E310") && campos.size() == 14; }
    // The field of the first of the names the register has (guides renamed a few).
    int indice(std::initializer_list<const char*> nomes) const
    {
        // E310 of 2016 (14 fields, DIFAL and FCP together) is read by its own names.
        static const QStringList e310de2016{QStringLiteral("REG"), QStringLiteral("IND_MOV_DIFAL"),
                                            QStringLiteral("VL_SLD_CRED_ANT_DIFAL"), QStringLiteral("VL_TOT_DEBITOS_DIFAL"),
                                            QStringLiteral("VL_OUT_DEB_DIFAL"), QStringLiteral("VL_TOT_DEB_FCP"),
                                            QStringLiteral("VL_TOT_CREDITOS_DIFAL"), QStringLiteral("VL_TOT_CRED_FCP"),
                                            QStringLiteral("VL_OUT_CRED_DIFAL"), QStringLiteral("VL_SLD_DEV_ANT_DIFAL"),
                                            QStringLiteral("VL_DEDUCOES_DIFAL"), QStringLiteral("VL_RECOL"),
                                            QStringLiteral("VL_SLD_CRED_TRANSPORTAR"), QStringLiteral("DEB_ESP_DIFAL")};
        // This must come before the general list, where the same name can stand elsewhere:
        // VL_TOT_CREDITOS_DIFAL is field 6 in this form and field 5 in the longer one.
        if (de2016()) {
            for (const char* nome : nomes)
                if (const int i = int(e310de2016.indexOf(QLatin1String(nome))); i >= 0)
                    return i;
            return -1;
        }
        // For a register listed in CamposBlocoE a name that isn't found ends the search with -1;
        // the layout table isn't tried, because its names may be the garbled ones.
        const auto e = CamposBlocoE().constFind(campos[0]);
        if (e != CamposBlocoE().constEnd()) {
            for (const char* nome : nomes)
                if (const int i = int(e->indexOf(QLatin1String(nome))); i >= 0)
                    return i;
            return -1;
        }
        if (!def)
            return -1;
        // The names are the outer loop, so an earlier name wins even when a later one stands
        // further to the left in the register.
        for (const char* nome : nomes)
            for (std::size_t i = 0; i < def->size(); ++i)
                if ((*def)[i].nome == QLatin1String(nome))
                    return int(i);
        return -1;
    }
    QString texto(std::initializer_list<const char*> nomes) const
    {
        // A name the register lacks, a line too short to reach the field and a blank field all
        // read as empty text, and so as 0 in valor().
        const int i = indice(nomes);
        return i < 0 ? QString() : campos.value(i);
    }
    qint64 valor(std::initializer_list<const char*> nomes) const { return Centavos(texto(nomes)); }
};

// Collects the differences instead of stopping at the first, so one run reports them all in the
// order they were checked.
class Conferencia {
public:
    QStringList faltas;

    // The field against the value the guide derives for it.
    void confere(const Linha& l, const char* campo, qint64 esperado, const QString& origem)
    {
        // The comparison is in cents, not text, so "10" and "10,00" are equal and a blank field
        // passes when 0 is expected. The message still shows the field as it was written.
        const QString v = l.texto({campo});
        if (Centavos(v) != esperado)
            faltas << QStringLiteral("linha %1: %2.%3 \"%4\" ≠ %5 (%6)")
                          .arg(l.numero)
                          .arg(l.reg(), QLatin1String(campo), v, Reais(esperado), origem);
    }
};

// Splits a balance into its two sides: with debits 100 and credits 30, Positivo(deb - cred) is 70
// and Positivo(cred - deb) is 0, so at most one of a debtor and a creditor balance is above zero.
qint64 Positivo(qint64 v) { return v > 0 ? v : 0; }

// The state of a municipality by the first two digits of its IBGE code.
QString UfDoMunicipio(const QString& codigo)
{
    // A prefix that isn't in the map gives an empty state, which the callers treat as no state at
    // all. "3550308" has the prefix "35" and gives "SP".
    static const QMap<QString, QString> ufs{
        {QStringLiteral("11"), QStringLiteral("RO")}, {QStringLiteral("12"), QStringLiteral("AC")}, {QStringLiteral("13"), QStringLiteral("AM")},
        {QStringLiteral("14"), QStringLiteral("RR")}, {QStringLiteral("15"), QStringLiteral("PA")}, {QStringLiteral("16"), QStringLiteral("AP")},
        {QStringLiteral("17"), QStringLiteral("TO")}, {QStringLiteral("21"), QStringLiteral("MA")}, {QStringLiteral("22"), QStringLiteral("PI")},
        {QStringLiteral("23"), QStringLiteral("CE")}, {QStringLiteral("24"), QStringLiteral("RN")}, {QStringLiteral("25"), QStringLiteral("PB")},
        {QStringLiteral("26"), QStringLiteral("PE")}, {QStringLiteral("27"), QStringLiteral("AL")}, {QStringLiteral("28"), QStringLiteral("SE")},
        {QStringLiteral("29"), QStringLiteral("BA")}, {QStringLiteral("31"), QStringLiteral("MG")}, {QStringLiteral("32"), QStringLiteral("ES")},
        {QStringLiteral("33"), QStringLiteral("RJ")}, {QStringLiteral("35"), QStringLiteral("SP")}, {QStringLiteral("41"), QStringLiteral("PR")},
        {QStringLiteral("42"), QStringLiteral("SC")}, {QStringLiteral("43"), QStringLiteral("RS")}, {QStringLiteral("50"), QStringLiteral("MS")},
        {QStringLiteral("51"), QStringLiteral("MT")}, {QStringLiteral("52"), QStringLiteral("GO")}, {QStringLiteral("53"), QStringLiteral("DF")},
    };
    return ufs.value(codigo.left(2));
}

// The adjustment codes of the documents (table 5.3) that E110 sums by their third and fourth
// characters.
bool AjusteDocumento(const QString& reg)
{
    static const QSet<QString> r{QStringLiteral("C197"), QStringLiteral("C597"), QStringLiteral("C857"),
                                 QStringLiteral("C897"), QStringLiteral("D197"), QStringLiteral("D737")};
    return r.contains(reg);
}

// The summaries of documents whose VL_ICMS by CFOP makes E110's totals of operations.
bool ResumoDocumento(const QString& reg)
{
    static const QSet<QString> r{QStringLiteral("C190"), QStringLiteral("C320"), QStringLiteral("C390"), QStringLiteral("C490"),
                                 QStringLiteral("C590"), QStringLiteral("C690"), QStringLiteral("C790"), QStringLiteral("C850"),
                                 QStringLiteral("C890"), QStringLiteral("D190"), QStringLiteral("D300"), QStringLiteral("D390"),
                                 QStringLiteral("D410"), QStringLiteral("D590"), QStringLiteral("D690"), QStringLiteral("D696")};
    return r.contains(reg);
}

// The document registers whose situation tells whether their summaries count (extemporaneous
// documents, 01 and 07, are left out of the month's totals).
bool DocumentoComSituacao(const QString& reg)
{
    static const QSet<QString> r{QStringLiteral("C100"), QStringLiteral("C500"), QStringLiteral("C800"),
                                 QStringLiteral("D100"), QStringLiteral("D500"), QStringLiteral("C600"),
                                 QStringLiteral("C700"), QStringLiteral("D600"), QStringLiteral("D695")};
    return r.contains(reg);
}

}  // namespace

// Works in passes whose order matters: the states of the informant and participants are needed to
// place the documents, and the documents' sums must be complete before the E registers are
// compared with them. The pointers kept to single lines stay valid because the vector of lines
// isn't changed once it is loaded.
QStringList ConfereBlocoE(const QByteArray& arquivo, const TabelaLeiaute& tabela)
{
    Conferencia c;
    std::vector<Linha> linhas;
    {
        int n = 0;
        // The loop keeps the returned vector alive, so the fields can be moved out of it instead
        // of copied. Numbering starts at 1 and is what the messages quote.
        for (QStringList& campos : LinhasEFD(arquivo)) {
            Linha l;
            l.numero = ++n;
            l.campos = std::move(campos);
            auto it = tabela.constFind(l.campos.value(0));
            if (it != tabela.constEnd())
                l.def = &*it;
            linhas.push_back(std::move(l));
        }
    }

    // The informant's state and each participant's (by its municipality's IBGE code).
    QString ufInformante;
    QMap<QString, QString> ufParticipante;
    // Leading zeros of the country code are dropped, so "01058" and "1058" both match. A
    // participant with another country code is left out of the map and later reads as having no
    // state; if a code is declared twice, the last line wins.
    for (const Linha& l : linhas) {
        if (l.reg() == QLatin1String("0000"))
            ufInformante = l.texto({"UF"});
        else if (l.reg() == QLatin1String("0150") && l.texto({"COD_PAIS"}).remove(QRegularExpression(QStringLiteral("^0+"))) == QLatin1String("1058"))
            ufParticipante.insert(l.texto({"COD_PART"}), UfDoMunicipio(l.texto({"COD_MUN"})));
    }

    // The documents' operations and adjustments.
    qint64 debitos = 0, creditos = 0;
    // Sums of the document adjustment lines. The first two have E110 fields of their own; the
    // deductions and special debits are added to E111's types 4 and 5 before they are compared.
    qint64 ajDebitos = 0, ajCreditos = 0, dedDocumentos = 0, debEspDocumentos = 0;
    // Set by a document line and kept for the lines below it until the next document line, since a
    // summary doesn't carry the situation itself.
    bool extemporaneo = false;
    // The ST withheld on exits, by the state of the document's participant (the informant's when
    // it names none).
    QMap<QString, qint64> retencaoPorUf;
    // Empty when the document names a participant whose state isn't known; the ST of such a
    // document goes to no state.
    QString ufDocumento;
    // C100 against its C190 lines.
    const Linha* c100 = nullptr;
    qint64 c190Base = 0, c190Icms = 0;
    // Compares the open C100 with the sums of its C190 lines. It can run only once the C190 lines
    // have been read, so it is called when a line shows that the document has ended.
    const auto fechaC100 = [&] {
        if (!c100)
            return;
        // A blank C100 field isn't compared, whatever the C190 lines add up to; a written "0,00"
        // is.
        for (const auto& [campo, soma] : {std::pair{"VL_BC_ICMS", c190Base}, std::pair{"VL_ICMS", c190Icms}})
            if (!c100->texto({campo}).isEmpty())
                c.confere(*c100, campo, soma, QStringLiteral("Σ C190.%1 do documento").arg(QLatin1String(campo)));
        // Clearing the pointer makes further calls do nothing, which matters because each line
        // outside C1xx calls this again.
        c100 = nullptr;
    };
    for (const Linha& l : linhas) {
        // C100 is named apart because it starts with "C1" too: a new C100 must close the one
        // before it, while the other C1 registers, C190 among them, belong to the open document.
        if (l.reg() == QLatin1String("C100") || !l.reg().startsWith(QLatin1String("C1")))
            fechaC100();
        if (DocumentoComSituacao(l.reg())) {
            // A register whose layout has no COD_SIT reads as empty here, which clears the mark
            // left by the document before it.
            const QString sit = l.texto({"COD_SIT"});
            extemporaneo = sit == QLatin1String("01") || sit == QLatin1String("07");
            const QString part = l.texto({"COD_PART"});
            // No participant means the informant's own state. A participant that is named but not
            // in the map gives an empty state, not the informant's.
            ufDocumento = part.isEmpty() ? ufInformante : ufParticipante.value(part);
            if (l.reg() == QLatin1String("C100") && !QStringList{QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")}.contains(sit)) {
                c100 = &l;
                // The sums restart with the document, or one C100 would be compared with the C190
                // lines of those before it.
                c190Base = c190Icms = 0;
            }
        } else if (ResumoDocumento(l.reg()) && !extemporaneo) {
            const QString cfop = l.texto({"CFOP"});
            const qint64 icms = l.valor({"VL_ICMS"});
            if (l.reg() == QLatin1String("C190")) {
                c190Base += l.valor({"VL_BC_ICMS"});
                c190Icms += icms;
            }
            // Exits with CFOP 5 or 6 add their withheld ST to the state of the document, to be
            // compared with that state's E210. A C190 of CFOP 6403 with VL_ICMS_ST "12,50" for a
            // participant in SP adds 1250 to "SP".
            if ((l.reg() == QLatin1String("C190") || l.reg() == QLatin1String("C590")) && !ufDocumento.isEmpty() &&
                (cfop.startsWith(u'5') || cfop.startsWith(u'6')))
                retencaoPorUf[ufDocumento] += l.valor({"VL_ICMS_ST"});
            // 1605 counts as a debit and 5605 as a credit: they move a balance between them.
            if (cfop == QLatin1String("1605") || (!cfop.isEmpty() && QStringLiteral("567").contains(cfop[0]) && cfop != QLatin1String("5605")))
                debitos += icms;
            else if (cfop == QLatin1String("5605") || (!cfop.isEmpty() && QStringLiteral("123").contains(cfop[0])))
                creditos += icms;
        } else if (AjusteDocumento(l.reg())) {
            const QString cod = l.texto({"COD_AJ"});
            const qint64 icms = l.valor({"VL_ICMS"});
            // The characters are read only if the code is long enough. A missing one stays a null
            // character, which matches none of the cases below, so a short code adds to no total.
            const QChar c3 = cod.size() > 2 ? cod[2] : QChar(), c4 = cod.size() > 3 ? cod[3] : QChar();
            // The third character picks the side and the fourth must be in this set for it to
            // count: "SP300001" is a debit, "SP000001" a credit, and "SP310001" adds nothing
            // because 1 isn't in the set.
            const bool tributo = QStringLiteral("0345678").contains(c4);
            if (QStringLiteral("345").contains(c3) && tributo && !c3.isNull())
                ajDebitos += icms;
            else if (QStringLiteral("012").contains(c3) && tributo && !c3.isNull())
                ajCreditos += icms;
            else if (c3 == u'6' && c4 == u'0')
                dedDocumentos += icms;
            else if (c3 == u'7' && c4 == u'0')
                debEspDocumentos += icms;
        }
    }

    // Closes a C100 still open when the file ends without a line outside C1xx after it.
    fechaC100();

    // Only remembered during the loop: the E111 and E116 lines it is compared with come after it,
    // so its checks wait until all of them are summed.
    const Linha* e110 = nullptr;
    QSet<QString> ufsE210;
    // E210 doesn't name its state; it takes the one of the last E200 above it.
    QString ufE200;
    QSet<QString> chavesE510;
    // Indexed by the type digit of the adjustment code, so position 0 is compared with
    // VL_TOT_AJ_DEBITOS and position 5 goes into DEB_ESP.
    qint64 e111[6] = {0, 0, 0, 0, 0, 0};
    qint64 e116 = 0;
    // E200 … E250 and E300 … E316 come per state: each E210/E310 with the E250/E316 that follow it.
    const Linha* e210 = nullptr;
    qint64 e250 = 0;
    const Linha* e310 = nullptr;
    qint64 e316 = 0;
    qint64 e510Deb = 0, e510Cred = 0, e530Deb = 0, e530Cred = 0;
    const Linha* e520 = nullptr;

    // Checks the open E210 once its E250 lines are summed, then gets ready for the next state.
    // With debits 100, credits 30 and deductions 10, it expects 70 as debtor balance, 60 to pay
    // and 0 to carry over; the E250 lines must add up to 60 plus DEB_ESP_ST.
    const auto fechaE210 = [&] {
        if (!e210)
            return;
        const Linha& l = *e210;
        const qint64 cred = l.valor({"VL_SLD_CRED_ANT_ST"}) + l.valor({"VL_DEVOL_ST"}) + l.valor({"VL_RESSARC_ST"}) +
                            l.valor({"VL_OUT_CRED_ST"}) + l.valor({"VL_AJ_CREDITOS_ST"});
        const qint64 deb = l.valor({"VL_RETENCAO_ST"}) + l.valor({"VL_OUT_DEB_ST"}) + l.valor({"VL_AJ_DEBITOS_ST"});
        c.confere(l, "VL_SLD_DEV_ANT_ST", Positivo(deb - cred), QStringLiteral("débitos - créditos"));
        // Starts from the balance written in the file, not from the recomputed one, so a wrong
        // balance is reported on its own and doesn't make the next field fail as well.
        c.confere(l, "VL_ICMS_RECOL_ST", l.valor({"VL_SLD_DEV_ANT_ST"}) - l.valor({"VL_DEDUCOES_ST"}),
                  QStringLiteral("VL_SLD_DEV_ANT_ST - VL_DEDUCOES_ST"));
        c.confere(l, "VL_SLD_CRED_ST_TRANSPORTAR", Positivo(cred - deb), QStringLiteral("créditos - débitos"));
        const qint64 pagar = l.valor({"VL_ICMS_RECOL_ST"}) + l.valor({"DEB_ESP_ST"});
        if (pagar != e250)
            c.faltas << QStringLiteral("linha %1: E210.VL_ICMS_RECOL_ST + DEB_ESP_ST %2 ≠ %3 (Σ E250.VL_OR)")
                            .arg(l.numero)
                            .arg(Reais(pagar), Reais(e250));
        e210 = nullptr;
        // Without this reset the next state's E210 would be compared with this state's payments
        // too.
        e250 = 0;
    };
    // The same closing step for E310 and its E316 lines, with one branch for each form of the
    // register.
    const auto fechaE310 = [&] {
        if (!e310)
            return;
        const Linha& l = *e310;
        // In this form a credit of one tax offsets the other: with a DIFAL credit of 20 and an FCP
        // debit of 50, the single balance is 30. The longer form keeps the two apart and expects
        // 20 to carry over for DIFAL and 50 due for FCP.
        if (l.de2016()) {
            // 2016: one balance of DIFAL and FCP together.
            const qint64 cred = l.valor({"VL_SLD_CRED_ANT_DIFAL"}) + l.valor({"VL_TOT_CREDITOS_DIFAL"}) + l.valor({"VL_TOT_CRED_FCP"}) +
                                l.valor({"VL_OUT_CRED_DIFAL"});
            const qint64 deb = l.valor({"VL_TOT_DEBITOS_DIFAL"}) + l.valor({"VL_TOT_DEB_FCP"}) + l.valor({"VL_OUT_DEB_DIFAL"});
            c.confere(l, "VL_SLD_DEV_ANT_DIFAL", Positivo(deb - cred), QStringLiteral("débitos - créditos do DIFAL e do FCP"));
            c.confere(l, "VL_RECOL", l.valor({"VL_SLD_DEV_ANT_DIFAL"}) - l.valor({"VL_DEDUCOES_DIFAL"}),
                      QStringLiteral("VL_SLD_DEV_ANT_DIFAL - VL_DEDUCOES_DIFAL"));
            c.confere(l, "VL_SLD_CRED_TRANSPORTAR", Positivo(cred - deb), QStringLiteral("créditos - débitos do DIFAL e do FCP"));
            const qint64 pagar = l.valor({"VL_RECOL"}) + l.valor({"DEB_ESP_DIFAL"});
            if (pagar != e316)
                c.faltas << QStringLiteral("linha %1: E310.VL_RECOL + DEB_ESP_DIFAL %2 ≠ %3 (Σ E316.VL_OR)")
                                .arg(l.numero)
                                .arg(Reais(pagar), Reais(e316));
            // This branch returns early, so it has to do its own reset.
            e310 = nullptr;
            e316 = 0;
            return;
        }
        const qint64 cred = l.valor({"VL_SLD_CRED_ANT_DIFAL"}) + l.valor({"VL_TOT_CREDITOS_DIFAL"}) + l.valor({"VL_OUT_CRED_DIFAL"});
        const qint64 deb = l.valor({"VL_TOT_DEBITOS_DIFAL"}) + l.valor({"VL_OUT_DEB_DIFAL"});
        c.confere(l, "VL_SLD_DEV_ANT_DIFAL", Positivo(deb - cred), QStringLiteral("débitos - créditos do DIFAL"));
        const char* recol = "VL_RECOL_DIFAL";
        const char* transp = "VL_SLD_CRED_TRANSPORTAR_DIFAL";
        c.confere(l, recol, l.valor({"VL_SLD_DEV_ANT_DIFAL"}) - l.valor({"VL_DEDUCOES_DIFAL"}),
                  QStringLiteral("VL_SLD_DEV_ANT_DIFAL - VL_DEDUCOES_DIFAL"));
        c.confere(l, transp, Positivo(cred - deb), QStringLiteral("créditos - débitos do DIFAL"));
        const qint64 credF = l.valor({"VL_SLD_CRED_ANT_FCP"}) + l.valor({"VL_TOT_CRED_FCP"}) + l.valor({"VL_OUT_CRED_FCP"});
        const qint64 debF = l.valor({"VL_TOT_DEB_FCP"}) + l.valor({"VL_OUT_DEB_FCP"});
        c.confere(l, "VL_SLD_DEV_ANT_FCP", Positivo(debF - credF), QStringLiteral("débitos - créditos do FCP"));
        c.confere(l, "VL_RECOL_FCP", l.valor({"VL_SLD_DEV_ANT_FCP"}) - l.valor({"VL_DEDUCOES_FCP"}),
                  QStringLiteral("VL_SLD_DEV_ANT_FCP - VL_DEDUCOES_FCP"));
        c.confere(l, "VL_SLD_CRED_TRANSPORTAR_FCP", Positivo(credF - debF), QStringLiteral("créditos - débitos do FCP"));
        // The E316 lines pay both taxes, so their sum is compared with the DIFAL and FCP amounts
        // together, special debits included.
        const qint64 pagar = l.valor({recol}) + l.valor({"DEB_ESP_DIFAL"}) + l.valor({"VL_RECOL_FCP"}) + l.valor({"DEB_ESP_FCP"});
        if (pagar != e316)
            c.faltas << QStringLiteral("linha %1: E310.%2 + DEB_ESP_DIFAL + VL_RECOL_FCP + DEB_ESP_FCP %3 ≠ %4 (Σ E316.VL_OR)")
                            .arg(l.numero)
                            .arg(QLatin1String(recol), Reais(pagar), Reais(e316));
        e310 = nullptr;
        e316 = 0;
    };

    for (const Linha& l : linhas) {
        const QString& r = l.reg();
        if (!r.startsWith(u'E'))
            continue;
        if (r == QLatin1String("E110"))
            e110 = &l;
        else if (r == QLatin1String("E111")) {
            // The codes of table 5.1.1: the informant's state, "0" (own operations) and the type
            // (0 to 5) that names the E110 field the adjustment is counted in.
            const QString cod = l.texto({"COD_AJ_APUR"});
            // The length is tested first, which makes the two index reads valid. For an informant
            // in SP, "SP020001" passes and its value goes to e111[2]; a code that fails is
            // reported and left out of the sums, so E110 may show a difference too.
            if (cod.size() == 8 && cod.startsWith(ufInformante) && cod[2] == u'0' && cod[3] >= u'0' && cod[3] <= u'5')
                e111[cod[3].unicode() - '0'] += l.valor({"VL_AJ_APUR"});
            else
                c.faltas << QStringLiteral("linha %1: E111.COD_AJ_APUR \"%2\" não é código de 8 caracteres de %3 com 3º caractere 0 e "
                                           "tipo 0 a 5: fora dos totais de E110")
                                .arg(l.numero)
                                .arg(cod, ufInformante);
        } else if (r == QLatin1String("E116"))
            e116 += l.valor({"VL_OR"});
        else if (r == QLatin1String("E200") || r == QLatin1String("E210")) {
            // Either register ends the state before it. The closing must come before ufE200 and
            // e210 are replaced, so that the payments summed so far are compared with the right
            // E210.
            fechaE210();
            if (r == QLatin1String("E200"))
                ufE200 = l.texto({"UF"});
            if (r == QLatin1String("E210")) {
                e210 = &l;
                ufsE210.insert(ufE200);
                // This field can be checked at once because it depends on the documents, already
                // summed, and not on lines below it. A state without withheld ST expects 0.
                c.confere(l, "VL_RETENCAO_ST", retencaoPorUf.value(ufE200),
                          QStringLiteral("Σ C190/C590.VL_ICMS_ST das saídas (CFOP 5, 6) para %1").arg(ufE200));
            }
        } else if (r == QLatin1String("E250"))
            e250 += l.valor({"VL_OR"});
        else if (r == QLatin1String("E300") || r == QLatin1String("E310")) {
            // The first E300 also ends the last ST state, and a further E300 or E310 ends the
            // DIFAL group before it.
            fechaE210();
            fechaE310();
            if (r == QLatin1String("E310"))
                e310 = &l;
        } else if (r == QLatin1String("E316"))
            e316 += l.valor({"VL_OR"});
        else if (r == QLatin1String("E500")) {
            fechaE210();
            fechaE310();
        } else if (r == QLatin1String("E510")) {
            const QString cfop = l.texto({"CFOP"});
            // The separator keeps the two codes apart, as in "5102|50". A repeated pair is
            // reported, but its value is still summed below.
            const QString chave = cfop + u'|' + l.texto({"CST_IPI"});
            if (chavesE510.contains(chave))
                c.faltas << QStringLiteral("linha %1: E510 repete CFOP %2 e CST_IPI %3").arg(l.numero).arg(cfop, l.texto({"CST_IPI"}));
            chavesE510.insert(chave);
            // CFOP 5, 6 and 7 are debits and any other CFOP that isn't blank is a credit; a line
            // with a blank CFOP adds to neither.
            if (!cfop.isEmpty() && QStringLiteral("567").contains(cfop[0]))
                e510Deb += l.valor({"VL_IPI"});
            else if (!cfop.isEmpty())
                e510Cred += l.valor({"VL_IPI"});
        } else if (r == QLatin1String("E520"))
            e520 = &l;
        else if (r == QLatin1String("E530")) {
            // Only "0" is a debit; any other value, a blank one included, is summed as a credit.
            if (l.texto({"IND_AJ"}) == QLatin1String("0"))
                e530Deb += l.valor({"VL_AJ"});
            else
                e530Cred += l.valor({"VL_AJ"});
        } else if (r == QLatin1String("E990")) {
            fechaE210();
            fechaE310();
        }
    }

    // A file cut short of E500 or E990 still has its last state checked.
    fechaE210();
    fechaE310();
    // The reverse of the check made at each E210: a state with withheld ST but no E210 would
    // otherwise go unnoticed, as no line exists to compare it with. A sum of zero needs no E210.
    for (auto it = retencaoPorUf.constBegin(); it != retencaoPorUf.constEnd(); ++it)
        if (it.value() != 0 && !ufsE210.contains(it.key()))
            c.faltas << QStringLiteral("Σ C190/C590.VL_ICMS_ST das saídas para %1 %2 sem E210 da UF").arg(it.key(), Reais(it.value()));
    // A file without E110 skips these checks and gets no message for it; if there are several, the
    // last one is checked.
    if (e110) {
        const Linha& l = *e110;
        const QString docs = QStringLiteral("Σ VL_ICMS dos resumos de documentos");
        c.confere(l, "VL_TOT_DEBITOS", debitos, docs + QStringLiteral(" de CFOP 5, 6, 7"));
        c.confere(l, "VL_TOT_CREDITOS", creditos, docs + QStringLiteral(" de CFOP 1, 2, 3"));
        c.confere(l, "VL_AJ_DEBITOS", ajDebitos, QStringLiteral("Σ C197/D197 de débito"));
        c.confere(l, "VL_AJ_CREDITOS", ajCreditos, QStringLiteral("Σ C197/D197 de crédito"));
        c.confere(l, "VL_TOT_AJ_DEBITOS", e111[0], QStringLiteral("Σ E111 xx00"));
        c.confere(l, "VL_ESTORNOS_CRED", e111[1], QStringLiteral("Σ E111 xx01"));
        c.confere(l, "VL_TOT_AJ_CREDITOS", e111[2], QStringLiteral("Σ E111 xx02"));
        c.confere(l, "VL_ESTORNOS_DEB", e111[3], QStringLiteral("Σ E111 xx03"));
        c.confere(l, "VL_TOT_DED", e111[4] + dedDocumentos, QStringLiteral("Σ E111 xx04 + C197/D197 de dedução"));
        c.confere(l, "DEB_ESP", e111[5] + debEspDocumentos, QStringLiteral("Σ E111 xx05 + C197/D197 extra-apuração"));
        // Adds up the fields as written in E110. A wrong total is reported above by its own check,
        // and the balances are judged only on whether they follow from the line's own numbers.
        const qint64 deb = l.valor({"VL_TOT_DEBITOS"}) + l.valor({"VL_AJ_DEBITOS"}) + l.valor({"VL_TOT_AJ_DEBITOS"}) +
                           l.valor({"VL_ESTORNOS_CRED"});
        const qint64 cred = l.valor({"VL_TOT_CREDITOS"}) + l.valor({"VL_AJ_CREDITOS"}) + l.valor({"VL_TOT_AJ_CREDITOS"}) +
                            l.valor({"VL_ESTORNOS_DEB"}) + l.valor({"VL_SLD_CREDOR_ANT"});
        c.confere(l, "VL_SLD_APURADO", Positivo(deb - cred), QStringLiteral("débitos - créditos"));
        c.confere(l, "VL_ICMS_RECOLHER", l.valor({"VL_SLD_APURADO"}) - l.valor({"VL_TOT_DED"}),
                  QStringLiteral("VL_SLD_APURADO - VL_TOT_DED"));
        c.confere(l, "VL_SLD_CREDOR_TRANSPORTAR", Positivo(cred - deb), QStringLiteral("créditos - débitos"));
        // The E116 lines must pay the assessed tax and the special debits together: 60,00 to
        // collect plus 5,00 of DEB_ESP needs E116 lines adding up to 65,00.
        const qint64 pagar = l.valor({"VL_ICMS_RECOLHER"}) + l.valor({"DEB_ESP"});
        if (pagar != e116)
            c.faltas << QStringLiteral("linha %1: E110.VL_ICMS_RECOLHER + DEB_ESP %2 ≠ %3 (Σ E116.VL_OR)")
                            .arg(l.numero)
                            .arg(Reais(pagar), Reais(e116));
    }
    // Compared after the loop, when the E510 and E530 lines are all summed, wherever they stand in
    // relation to E520.
    if (e520) {
        const Linha& l = *e520;
        c.confere(l, "VL_DEB_IPI", e510Deb, QStringLiteral("Σ E510.VL_IPI de CFOP 5, 6, 7"));
        c.confere(l, "VL_CRED_IPI", e510Cred, QStringLiteral("Σ E510.VL_IPI de CFOP 1, 2, 3"));
        c.confere(l, "VL_OD_IPI", e530Deb, QStringLiteral("Σ E530.VL_AJ de IND_AJ 0"));
        c.confere(l, "VL_OC_IPI", e530Cred, QStringLiteral("Σ E530.VL_AJ de IND_AJ 1"));
        // The balance brought forward counts as a credit. With 40 brought forward, credits of 10
        // and debits of 30, VL_SC_IPI must be 20 and VL_SD_IPI 0.
        const qint64 deb = l.valor({"VL_DEB_IPI"}) + l.valor({"VL_OD_IPI"});
        const qint64 cred = l.valor({"VL_SD_ANT_IPI"}) + l.valor({"VL_CRED_IPI"}) + l.valor({"VL_OC_IPI"});
        c.confere(l, "VL_SC_IPI", Positivo(cred - deb), QStringLiteral("créditos - débitos"));
        c.confere(l, "VL_SD_IPI", Positivo(deb - cred), QStringLiteral("débitos - créditos"));
    }
    return c.faltas;
}

// One pass gathers the declared and the used codes; the reports come afterwards, because a use may
// stand anywhere in the file, before or after the declaration.
QStringList ConfereDeclaracoes(const QByteArray& arquivo, const TabelaLeiaute& tabela)
{
    // The field names that name a code of each declaring register.
    static const QMap<QString, QString> alvos{
        {QStringLiteral("COD_PART"), QStringLiteral("0150")},      {QStringLiteral("COD_ITEM"), QStringLiteral("0200")},
        {QStringLiteral("COD_ITEM_ORI"), QStringLiteral("0200")},  {QStringLiteral("COD_ITEM_DEST"), QStringLiteral("0200")},
        {QStringLiteral("COD_INS_SUBST"), QStringLiteral("0200")}, {QStringLiteral("COD_ITEM_COMP"), QStringLiteral("0200")},
        {QStringLiteral("UNID"), QStringLiteral("0190")},          {QStringLiteral("UNID_INV"), QStringLiteral("0190")},
        {QStringLiteral("UNID_CONV"), QStringLiteral("0190")},     {QStringLiteral("COD_NAT"), QStringLiteral("0400")},
        {QStringLiteral("COD_INF"), QStringLiteral("0450")},       {QStringLiteral("COD_OBS"), QStringLiteral("0460")},
        {QStringLiteral("COD_CTA"), QStringLiteral("0500")},
    };
    // Where each declaring register keeps its code.
    static const QMap<QString, QString> chaves{
        {QStringLiteral("0150"), QStringLiteral("COD_PART")}, {QStringLiteral("0190"), QStringLiteral("UNID")},
        {QStringLiteral("0200"), QStringLiteral("COD_ITEM")}, {QStringLiteral("0400"), QStringLiteral("COD_NAT")},
        {QStringLiteral("0450"), QStringLiteral("COD_INF")},  {QStringLiteral("0460"), QStringLiteral("COD_OBS")},
        {QStringLiteral("0500"), QStringLiteral("COD_CTA")},
    };
    const std::vector<QStringList> linhas = LinhasEFD(arquivo);
    // Keeps the line number for the message; a code declared twice keeps the number of its last
    // line.
    QMap<QString, QMap<QString, int>> declarados;  // register → code → line
    QMap<QString, QSet<QString>> usados;
    int n = 0;
    for (const QStringList& l : linhas) {
        ++n;
        auto def = tabela.constFind(l.value(0));
        // Without a layout the fields have no names, so the line counts neither as declaration nor
        // as use; its number has already been counted.
        if (def == tabela.constEnd())
            continue;
        const QString chave = chaves.value(l[0]);
        // Starts after REG and stops at the shorter of the layout and the line, so a truncated
        // line is read as far as it goes.
        for (std::size_t i = 1; i < def->size() && int(i) < l.size(); ++i) {
            const QString& nome = (*def)[i].nome;
            if (!chave.isEmpty() && nome == chave) {
                declarados[l[0]].insert(l[int(i)], n);
                // Without this skip each declaration would count as its own use and nothing would
                // be reported. The other fields of a declaring line do count: the UNID_INV of a
                // 0200 is a use of a 0190 code.
                continue;
            }
            // 1601's two participants (COD_PART_IP, COD_PART_IT) are 0150 codes too.
            const QString alvo = nome.startsWith(QLatin1String("COD_PART")) ? QStringLiteral("0150") : alvos.value(nome);
            // A blank field names no code and isn't a use.
            if (!alvo.isEmpty() && !l[int(i)].isEmpty())
                usados[alvo].insert(l[int(i)]);
        }
    }
    QStringList faltas;
    // Counted again from the start so that the numbers match those of the first pass.
    n = 0;
    // Accounts named without their 0500 line (the other codes are ConfereReferencias's), once
    // 0500 is in the layout of the file's period: before 2011 an account has no register to
    // declare it.
    const QDate inicio = linhas.empty() || linhas.front().value(0) != QLatin1String("0000")
                             ? QDate()
                             : QDate::fromString(linhas.front().value(3), QStringLiteral("ddMMyyyy"));
    // When the first line isn't 0000 or its date can't be read, the accounts are checked anyway;
    // only a valid date outside the register's period turns the check off.
    const bool comContas = !inicio.isValid() || EmVigencia(QStringLiteral("0500"), inicio);
    for (const QStringList& l : linhas) {
        if (!comContas)
            break;
        ++n;
        auto def = tabela.constFind(l.value(0));
        // The 0500 lines are the declarations themselves, so their own COD_CTA isn't looked up.
        if (def == tabela.constEnd() || l[0] == QLatin1String("0500"))
            continue;
        for (std::size_t i = 1; i < def->size() && int(i) < l.size(); ++i)
            if ((*def)[i].nome == QLatin1String("COD_CTA") && !l[int(i)].isEmpty() &&
                !declarados.value(QStringLiteral("0500")).contains(l[int(i)]))
                faltas << QStringLiteral("linha %1: %2.COD_CTA \"%3\" sem linha 0500").arg(n).arg(l[0], l[int(i)]);
    }
    // Runs for every period, as it needs only the declarations found. The maps are sorted, so the
    // messages come by register and then by code, not in line order.
    for (auto r = declarados.constBegin(); r != declarados.constEnd(); ++r)
        for (auto c = r.value().constBegin(); c != r.value().constEnd(); ++c)
            if (!usados.value(r.key()).contains(c.key()))
                faltas << QStringLiteral("linha %1: %2.%3 \"%4\" declarado e não usado em outra linha")
                              .arg(c.value())
                              .arg(r.key(), chaves.value(r.key()), c.key());
    return faltas;
}

}  // namespace efdteste
