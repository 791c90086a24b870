// The GIA files of Mato Grosso do Sul (fixed-width lines, each opening with the header's key)
// and of Mato Grosso (an XML document written one element per line).
#include "U_ExportacaoNovaGIA.h"

#include "U_CampoFixo.h"

#include "sql/Query.h"
#include "ui/Controls.h"
#include "ui/SpinEdit.h"

#include <QRadioButton>
#include <QRegularExpression>

#include "ui/Handler.h"

namespace {

// One empty amount of the MS layout, 15 characters wide like the amounts written by Valor, so it
// can stand in for an amount that has no column without shifting the fields behind it.
const QString Zeros15(15, u'0');

// What the MS header's fields become from the window.
QString texto(const ui::SpinEdit* e) { return e->Text().trimmed(); }

}  // namespace

// Builds the MS file in memory. The header query comes first, because its opening fields become
// the prefix that the later lines repeat before their own two-digit type. Five more queries over
// the same company and period follow, giving types 01, 02, 03, 04 and 51 in that order, one line
// per row. A query without rows adds no line, but an empty header ends the method with an empty
// vector, since no prefix can be made.
std::vector<TLinhaFixa> TF_ExportacaoNovaGIA::LinhasMS()
{
    auto campo = [](sql::Query& q, const char* nome) -> sql::Field& { return q.FieldByName(QString::fromLatin1(nome)); };
    // Binds the three parameters shared by the six MS queries. It has to run before Open, and each
    // of these statements must declare the three names.
    auto periodo = [this](sql::Query& q) {
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
        q.ParamByName(QStringLiteral("data_inicial")).SetDate(v_data_inicial);
        q.ParamByName(QStringLiteral("data_final")).SetDate(v_data_final);
    };
    const QString tipo = Codigo(ComboBox_tipo);
    // Type 3 makes the year and month fields below strict digits; with another type they are
    // written as plain text of the same width.
    const bool retificadora = tipo == QLatin1String("3");

    std::unique_ptr<sql::Query> cab = Consulta(QStringLiteral("Q_CabecalhoGia"));
    periodo(*cab);
    // The choices made in the window are bound as parameters, yet the header line below reads its
    // fields back from the row. What reaches the file is therefore what the statement returns, not
    // the text of the controls.
    cab->ParamByName(QStringLiteral("tipogia_codigo")).SetString(tipo);
    cab->ParamByName(QStringLiteral("gia_tipogiasubstituta")).SetString(Codigo(CB_Tipo_GIA_Substituta));
    cab->ParamByName(QStringLiteral("gia_anosubstituida")).SetString(texto(edtAnoSubstituida));
    cab->ParamByName(QStringLiteral("gia_mesisubstituida")).SetString(texto(cxSEMesISubstituida));
    cab->ParamByName(QStringLiteral("gia_mesfsubstituida")).SetString(texto(cxSEMesFSubstituida));
    cab->ParamByName(QStringLiteral("gia_tipogiasubstituida")).SetString(Codigo(CB_Tipo_GIA_Substituida));
    cab->ParamByName(QStringLiteral("gia_formaentrsubstituida")).SetString(Codigo(CB_Forma_Entr_Subst));
    cab->ParamByName(QStringLiteral("gia_anomudanca")).SetString(texto(cxSEAnoMudanca));
    cab->ParamByName(QStringLiteral("gia_mesmudanca")).SetString(texto(cxSEMesMudanca));
    cab->ParamByName(QStringLiteral("justif_codigo")).SetString(Codigo(CB_Justif_Codigo));
    cab->Open();

    std::vector<TLinhaFixa> linhas;
    if (cab->IsEmpty())
        return linhas;
    // The type passed to the constructor is not part of the line's text: the widths below reach
    // their total of 38 only with the literal 00 that is added after the prefix.
    TLinhaFixa h(QStringLiteral("00"));
    h.Numero(QStringLiteral("Contrib_InscEstad"), campo(*cab, "contrib_inscestad").AsString(), 9)
        .Numero(QStringLiteral("Gia_AnoRef"), campo(*cab, "gia_anoref").AsString(), 4)
        .Numero(QStringLiteral("Gia_MesIRef"), campo(*cab, "gia_mesiref").AsString(), 2)
        .Numero(QStringLiteral("Gia_MesFRef"), campo(*cab, "gia_mesfref").AsString(), 2)
        .Numero(QStringLiteral("TipoGia_Codigo"), campo(*cab, "tipogia_codigo").AsString(), 1);
    // The prefix must be taken at this point, with the key fields in and the type still out: 9 + 4
    // + 2 + 2 + 1 = 18 characters. Taken one step later, it would carry the header's 00 into the
    // other records.
    const QString prefixo = h.Texto();
    h.Literal(u"00").Numero(QStringLiteral("Gia_TipoGiaSubstituta"), campo(*cab, "gia_tipogiasubstituta").AsString(), 1);
    // A substituted return names its year and months in full; otherwise the fields stay blank.
    auto anoMes = [&](const char* nome, int tamanho) {
        // The column name also serves as the field name in a refusal. The width is the same on
        // both branches, so the positions of the fields behind it do not depend on the type of
        // return.
        const QString v = campo(*cab, nome).AsString();
        if (retificadora) {
            // The length must match exactly for type 3: a month of "07" passes, while "7" or an
            // empty value goes to Recusa with the column's name.
            if (v.size() != tamanho)
                h.Recusa(QString::fromLatin1(nome), QStringLiteral("o valor \"%1\" deve ter %2 dígitos").arg(v).arg(tamanho));
            h.Numero(QString::fromLatin1(nome), v, tamanho);
        } else {
            h.Texto(QString::fromLatin1(nome), v, tamanho);
        }
    };
    // The order of these calls is the order of the fields in the line, so a call moved here moves
    // the field in the file.
    anoMes("gia_anosubstituida", 4);
    anoMes("gia_mesisubstituida", 2);
    anoMes("gia_mesfsubstituida", 2);
    h.Numero(QStringLiteral("Gia_TipoGiaSubstituida"), campo(*cab, "gia_tipogiasubstituida").AsString(), 1)
        .Numero(QStringLiteral("Gia_FormaEntrSubstituida"), campo(*cab, "gia_formaentrsubstituida").AsString(), 1);
    anoMes("gia_anomudanca", 4);
    anoMes("gia_mesmudanca", 2);
    // The total is 18 for the prefix, 2 for the type, 1 for the substitute type, 4 + 2 + 2 for the
    // substituted year and months, 1 + 1 for its type and delivery form, 4 + 2 for the change and
    // 1 for the justification, which makes 38. A change of any width needs a change here too.
    h.Numero(QStringLiteral("Justif_Codigo"), campo(*cab, "justif_codigo").AsString(), 1).ConfereTamanho(38);
    // The header is moved away and must not be used after this; the other records rely on the
    // prefix, which is a string of its own.
    linhas.push_back(std::move(h));

    std::unique_ptr<sql::Query> op = Consulta(QStringLiteral("Q_Operacoes"));
    periodo(*op);
    op->Open();
    for (; !op->Eof(); op->Next()) {
        const QString cfop = campo(*op, "cfop_codigo").AsString();
        const QString uf = campo(*op, "uf_sigla").AsString();
        // The second argument carries the row's CFOP, state and rate, which tells this line apart
        // from the other 01 lines.
        TLinhaFixa l(QStringLiteral("01"), QStringLiteral("CFOP %1, UF %2, alíquota %3").arg(cfop, uf, campo(*op, "cargatribliquida").AsString()));
        l.Literal(prefixo)
            .Literal(u"01")
            .Numero(QStringLiteral("Cfop_Codigo"), cfop, 4)
            .Valor(QStringLiteral("CargaTribLiquida"), campo(*op, "cargatribliquida").Value(), 5)
            .Texto(QStringLiteral("UF_Sigla"), uf, 2);
        // The list gives the order of the amounts in the line as well as the columns to read. A
        // name added or moved here changes the layout.
        for (const char* c : {"valorcontabil", "basecalcintegral", "imposto", "isentanaotributada", "outras",
                              "basecalcsubsttrib", "impostoretidosubsttrib"})
            l.Valor(QString::fromLatin1(c), campo(*op, c).Value(), 15);
        // 18 + 2 + 4 + 5 + 2 makes 31, and seven amounts of 15 bring it to 136.
        l.ConfereTamanho(136);
        linhas.push_back(std::move(l));
    }

    std::unique_ptr<sql::Query> ap = Consulta(QStringLiteral("Q_ApuracaoICMS"));
    periodo(*ap);
    ap->Open();
    for (; !ap->Eof(); ap->Next()) {
        TLinhaFixa l(QStringLiteral("02"));
        l.Literal(prefixo).Literal(u"02");
        // Appends one column as a 15-wide amount. The calls below are positional, so their
        // sequence, with the zero blocks in between, is the layout of record 02.
        auto v = [&](const char* c) { l.Valor(QString::fromLatin1(c), campo(*ap, c).Value(), 15); };
        v("saidprestdebimposto");
        v("outrosdeb");
        // This slot, the one before the deductions and the last of the line have no column and go
        // out as zeros.
        l.Literal(Zeros15);
        v("estornocred");
        v("totaldeb");
        v("entraquiscredimposto");
        v("saldocredorexanterior");
        v("outroscred");
        v("estornodeb");
        v("totalcred");
        v("saldodevedor");
        l.Literal(Zeros15);
        v("deducoes");
        v("impostorecolher");
        v("saldocredortransportar");
        // Thirteen columns and three zero blocks give 16 amounts: 20 + 16 x 15 = 260.
        l.Literal(Zeros15).ConfereTamanho(260);
        linhas.push_back(std::move(l));
    }

    std::unique_ptr<sql::Query> st = Consulta(QStringLiteral("Q_ApuracaoIcmsST"));
    periodo(*st);
    st->Open();
    // The rows decide how many 03 lines there are, but no column is read: the line is the prefix,
    // its type and nine zero amounts, 20 + 9 x 15 = 155.
    for (; !st->Eof(); st->Next()) {
        TLinhaFixa l(QStringLiteral("03"));
        l.Literal(prefixo).Literal(u"03");
        for (int i = 0; i < 9; ++i)
            l.Literal(Zeros15);
        l.ConfereTamanho(155);
        linhas.push_back(std::move(l));
    }

    std::unique_ptr<sql::Query> dif = Consulta(QStringLiteral("Q_DiferencialAliquota"));
    periodo(*dif);
    dif->Open();
    for (; !dif->Eof(); dif->Next()) {
        // Two rates of 5 and four amounts of 15, with the X column of each pair before the Y
        // column: 20 + 10 + 60 = 90.
        TLinhaFixa l(QStringLiteral("04"));
        l.Literal(prefixo)
            .Literal(u"04")
            .Valor(QStringLiteral("AliquotaX"), campo(*dif, "aliquotax").Value(), 5)
            .Valor(QStringLiteral("AliquotaY"), campo(*dif, "aliquotay").Value(), 5)
            .Valor(QStringLiteral("BaseCalculoX"), campo(*dif, "basecalculox").Value(), 15)
            .Valor(QStringLiteral("BaseCalculoY"), campo(*dif, "basecalculoy").Value(), 15)
            .Valor(QStringLiteral("ICMSApuradoX"), campo(*dif, "icmsapuradox").Value(), 15)
            .Valor(QStringLiteral("ICMSApuradoY"), campo(*dif, "icmsapuradoy").Value(), 15)
            .ConfereTamanho(90);
        linhas.push_back(std::move(l));
    }

    std::unique_ptr<sql::Query> oc = Consulta(QStringLiteral("Q_ApuracaoOutrosCreditos"));
    periodo(*oc);
    oc->Open();
    for (; !oc->Eof(); oc->Next()) {
        const QString codigo = campo(*oc, "credito_codigo").AsString();
        // The credit code is used twice, as the text that tells this line apart and as its 2-digit
        // field. With the 15-wide amount the line has 20 + 2 + 15 = 37 characters.
        TLinhaFixa l(QStringLiteral("51"), QStringLiteral("crédito %1").arg(codigo));
        l.Literal(prefixo)
            .Literal(u"51")
            .Numero(QStringLiteral("Credito_Codigo"), codigo, 2)
            .Valor(QStringLiteral("Valor"), campo(*oc, "valor").Value(), 15)
            .ConfereTamanho(37);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

namespace {

// An MT amount: point decimal, two decimals, no grouping, its sign kept (1234.5 gives 1234.50).
QString ValorMT(const QVariant& v, int decimais = 2)
{
    // An empty decimal text counts as zero and gives 0.00. A text that DigitosDecimal cannot turn
    // into digits is an error that shows the value as received.
    const QString d = TextoDecimal(v);
    bool negativo = false;
    QString digitos = DigitosDecimal(d.isEmpty() ? QStringLiteral("0") : d, decimais, negativo);
    if (digitos.isEmpty())
        throw ui::Error(QStringLiteral("O valor \"%1\" não é um número.").arg(v.toString()));
    // The digits come without a point, the last ones being the decimals, so at least one more
    // digit than decimals is needed: 5 with two decimals is padded to 005 and becomes 0.05. With
    // no decimals the loop adds nothing, because empty text was refused above.
    while (digitos.size() <= decimais)
        digitos.prepend(u'0');
    // With zero decimals no point is written, which is how the staff counts come out as whole
    // numbers.
    QString r = decimais ? digitos.left(digitos.size() - decimais) + u'.' + digitos.right(decimais) : digitos;
    // Drops leading zeros but keeps the one in front of the point: 0012.50 becomes 12.50, and 0.05
    // stays. The size test leaves a lone 0 in place when there are no decimals.
    while (r.size() > 1 && r.startsWith(u'0') && r[1] != u'.')
        r.remove(0, 1);
    // The sign was kept apart while digits were padded and trimmed, so neither step had to deal
    // with it.
    return negativo ? u'-' + r : r;
}

// The text between tags: the markup characters escaped, and what ISO-8859-1 cannot hold (or
// holds as control characters) as a character reference, so the bytes match the declaration.
QString EscapaXML(const QString& t)
{
    // Goes through the text once and appends to a new string, so the ampersand of an escape just
    // written is never escaped again.
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t[i].unicode();
        // A character beyond 16 bits takes two units of a QString. The pair is joined into one
        // code point, and the second unit skipped, because a character reference must name the
        // whole character: U+1F600 becomes reference 128512, not two halves.
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t[i], t[i + 1]);
            ++i;
        }
        // The tests run from the markup characters to the plain ones. Control characters, below
        // 0x20 or from 0x7F to 0x9F, become a blank, so a line break inside a value cannot split
        // an element over two lines. Above 0xFF a numeric reference is written, as 8364 for the
        // euro sign (U+20AC), and what is left, such as é (0xE9), passes unchanged.
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            r += u' ';
        else if (c > 0xFF)
            r += QStringLiteral("&#%1;").arg(quint32(c));
        else
            r += QChar(char16_t(c));
    }
    return r;
}

// Writes one element on one line, indented by the given number of blanks. Just the value is
// escaped, so the tag must already be a valid XML name. An empty value still gives an opening and
// a closing tag, so the element is present even without data.
QString Elemento(int brancos, const char* tag, const QString& valor)
{
    const QString t = QString::fromLatin1(tag);
    return QString(brancos, u' ') + u'<' + t + u'>' + EscapaXML(valor) + QStringLiteral("</") + t + u'>';
}

// An invalid date gives an empty text, and with it an empty element, instead of stopping the
// export.
QString DataMT(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// Builds the MT document from top to bottom as a list of lines. The general data is read and
// checked first, and a missing row or a bad registration stops the run with an error before the
// root element is begun. The sections then follow in a fixed order, most of them one block per row
// of their own query, and the annexes depend on an option of the window.
QStringList TF_ExportacaoNovaGIA::LinhasMT()
{
    auto campo = [](sql::Query& q, const char* nome) -> sql::Field& { return q.FieldByName(QString::fromLatin1(nome)); };
    // Gives back a query already bound and opened, owned by the caller. It suits just the
    // statements that declare these three parameters.
    auto abre = [this](const char* nome) {
        std::unique_ptr<sql::Query> q = Consulta(QString::fromLatin1(nome));
        q->ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
        q->ParamByName(QStringLiteral("data_inicial")).SetDate(v_data_inicial);
        q->ParamByName(QStringLiteral("data_final")).SetDate(v_data_final);
        q->Open();
        return q;
    };
    QStringList l;
    // The encoding named here is the one EscapaXML works to. The strings are still Unicode at this
    // point, so whoever writes them must encode them as ISO-8859-1 for the declaration to hold.
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << QStringLiteral("<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">");

    // Bound by hand and not through abre, because this statement is given the start date but no
    // end date.
    std::unique_ptr<sql::Query> geral = Consulta(QStringLiteral("Q_GERAL"));
    geral->ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
    geral->ParamByName(QStringLiteral("data_inicial")).SetDate(v_data_inicial);
    geral->Open();
    if (geral->IsEmpty()) {
        // Without these rows the return would be a frame of empty elements.
        sql::Query q;
        // Asks a second question to find out which registration is missing. The postal codes are
        // compared without hyphens, so 78000-000 matches 78000000. EXISTS always gives one row, so
        // its first field can be read without a test for empty.
        q.SetSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM torva_fis.empresa e JOIN torva_fin.cep p\n"
                                "               ON replace(p.cep, '-', '') = replace(e.cep, '-', '')\n"
                                "               JOIN torva_fin.cidade c ON c.id_cidade = p.codigo_cidade\n"
                                "               WHERE e.codigo_empresa = :codigo_empresa)"));
        q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(v_empresa);
        q.Open();
        if (!q.Fields(0).AsBoolean())
            throw ui::Error(QStringLiteral("O CEP da empresa %1 não está cadastrado (TORVA_FIN.CEP e TORVA_FIN.CIDADE).").arg(v_empresa));
        // Reached when the postal code and its city were found, which leaves the configuration of
        // the year as the cause to report.
        throw ui::Error(QStringLiteral("Não há configuração do exercício de %1 para a matriz da empresa %2 (TORVA_FIS.CONFIGURACAO_EXERCICIO).")
                            .arg(v_data_inicial.toString(QStringLiteral("dd/MM/yyyy")))
                            .arg(v_empresa));
    }
    QString ie = campo(*geral, "ie").AsString();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    // Letters, points and hyphens are refused, not stripped. The pattern also accepts an empty
    // text, which then goes out as an empty element.
    if (!digitos.match(ie).hasMatch())
        throw ui::Error(QStringLiteral("A inscrição estadual da empresa %1 (\"%2\") não é um número.").arg(v_empresa).arg(ie));
    // Leading zeros go before the length is checked, so a number padded to 14 places still passes
    // when its significant digits fit in 11. One digit is always left, so 000 becomes 0.
    while (ie.size() > 1 && ie.startsWith(u'0'))
        ie.remove(0, 1);
    // A registration of Mato Grosso has 11 digits.
    if (ie.size() > 11)
        throw ui::Error(QStringLiteral("A inscrição estadual da empresa %1 (\"%2\") tem mais de 11 dígitos.").arg(v_empresa).arg(ie));
    QString fone = campo(*geral, "fone").AsString();
    // Turns the area code's brackets into a hyphen: (65)3333-4444 becomes 65-3333-4444, and the
    // element below puts its fixed (0XX) in front.
    fone.remove(u'(').replace(u')', u'-');
    const QString movPeriodo = RadioButton1->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // This answer is written in the general section and also decides, near the end, whether the
    // annexes are produced.
    const QString movExercicio = RadioButton3->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // The document names a DTD, so element names and their order are part of the format and not a
    // matter of taste. Codes come from the window's lists, cash and staff figures from its edits,
    // and the remaining data from the row of Q_GERAL. Staff counts ask for no decimals, so 12 is
    // written as 12 and not as 12.00.
    l << QStringLiteral("<GIA>") << QStringLiteral(" <GERAL>") << QStringLiteral("  <IDENTIFICACAO>")
      << Elemento(3, "ie", ie) << Elemento(3, "perIni", DataMT(v_data_inicial)) << Elemento(3, "perFin", DataMT(v_data_final))
      << Elemento(3, "tipo", Codigo(ComboBox_tipo)) << Elemento(3, "motivo", Codigo(ComboBox_Motivo))
      << QStringLiteral("  </IDENTIFICACAO>") << QStringLiteral("  <CONTRIBUINTE>")
      << Elemento(3, "tipoCont", campo(*geral, "tipo_contribuinte").AsString())
      << Elemento(3, "razaosocial", campo(*geral, "razao_social").AsString())
      << Elemento(3, "fone", QStringLiteral("(0XX)") + fone)
      << Elemento(3, "escrtcontabil", campo(*geral, "escrita_contabil_regular").AsString())
      << Elemento(3, "datajucemat", DataMT(campo(*geral, "data_jucemat").AsDate()))
      << Elemento(3, "datasefaz", DataMT(campo(*geral, "data_sefaz").AsDate())) << QStringLiteral("  </CONTRIBUINTE>")
      << QStringLiteral("  <OUTRASINFORMACOES>") << Elemento(3, "periodicidade", Codigo(ComboBox_Periodicidade))
      << Elemento(3, "municipioOrigem", campo(*geral, "municipio_origem").AsString())
      << Elemento(3, "cnaeFiscal", campo(*geral, "cnae_fiscal").AsString())
      << Elemento(3, "caixaInicio", ValorMT(CurrencyEdit_CaixaInicio->Value()))
      << Elemento(3, "caixaFinal", ValorMT(CurrencyEdit_CaixaFinal->Value()))
      << Elemento(3, "funcionariosInicio", ValorMT(CurrencyEdit_FuncionariosInicio->Value(), 0))
      << Elemento(3, "funcionariosFinal", ValorMT(CurrencyEdit_FuncionariosFinal->Value(), 0))
      << Elemento(3, "tipoContabilista", Codigo(ComboBox_TipoContabilista))
      << Elemento(3, "crcContabilista", campo(*geral, "crc_contabilista").AsString())
      << Elemento(3, "dataGeracaoArquivo", DataMT(campo(*geral, "data_geracao").AsDate()))
      << Elemento(3, "movimentacaoPeriodo", movPeriodo) << Elemento(3, "movimentacaoExercicio", movExercicio)
      << Elemento(3, "versaoprog", campo(*geral, "versao_front_end").AsString()) << QStringLiteral("  </OUTRASINFORMACOES>")
      << QStringLiteral(" </GERAL>");

    std::unique_ptr<sql::Query> est = abre("Q_ESTOQUE");
    // This array and the next one are read by the same index and must keep the same order and
    // length; the loop's limit of 14 has to change with them.
    static const char* const nomes[] = {"valrMateriaPrimaTributada", "valrMateriaPrimaIsenta", "valrMateriaPrimaOutras",
                                        "valrMercadoriaTributada", "valrMercadoriaIsenta", "valrMercadoriaOutras",
                                        "valrProdutosAcabadosTributada", "valrProdutosAcabadosIsenta",
                                        "valrProdutosAcabadosOutras", "valrProdutosElaboracaoTributada",
                                        "valrProdutosElaboracaoIsenta", "valrProdutosElaboracaoOutras",
                                        "valrMaterialConsumoOutras", "valrBensAtivoOutras"};
    // These are column suffixes. At index 3, valrMercadoriaTributada takes me_t, which is read as
    // i_me_t for the opening stock and as f_me_t for the closing stock.
    static const char* const colunas[] = {"pr_t", "pr_i", "pr_o", "me_t", "me_i", "me_o", "pa_t",
                                          "pa_i", "pa_o", "pe_t", "pe_i", "pe_o", "mc_o", "ba_o"};
    for (; !est->Eof(); est->Next()) {
        l << QStringLiteral(" <ESTOQUE>");
        // One row holds both stocks: the part's name is at once the tag and the choice between the
        // i_ and f_ columns.
        for (const char* parte : {"INICIAL", "FINAL"}) {
            const QString p = QString::fromLatin1(parte);
            l << QStringLiteral("  <%1>").arg(p);
            for (int i = 0; i < 14; ++i)
                l << Elemento(3, nomes[i],
                              ValorMT(est->FieldByName((p == QLatin1String("INICIAL") ? QStringLiteral("i_") : QStringLiteral("f_")) +
                                                       QString::fromLatin1(colunas[i]))
                                          .Value()));
            // Third-party stock has no column in the row, so a fixed 0 closes each part.
            l << Elemento(3, "valrEstoqueTerceirosOutras", QStringLiteral("0")) << QStringLiteral("  </%1>").arg(p);
        }
        l << QStringLiteral(" </ESTOQUE>");
    }

    std::unique_ptr<sql::Query> ap = abre("Q_APURACAO");
    // One block per row, with the reference month taken as the query gives it. Without rows the
    // document has no such section.
    for (; !ap->Eof(); ap->Next())
        l << QStringLiteral(" <APURACAO>") << Elemento(2, "mesReferencia", campo(*ap, "mesreferencia").AsString())
          << Elemento(2, "valrDebitoImpostoSaidas", ValorMT(campo(*ap, "debito_saidas").Value()))
          << Elemento(2, "valrCreditoImpostoEntradas", ValorMT(campo(*ap, "credito_entradas").Value()))
          << Elemento(2, "valrOutrosDebitos", ValorMT(campo(*ap, "outros_debitos").Value()))
          << Elemento(2, "valrOutrosCreditos", ValorMT(campo(*ap, "outros_creditos").Value()))
          << Elemento(2, "valrEstornoCreditos", ValorMT(campo(*ap, "estorno_creditos").Value()))
          << Elemento(2, "valrEstornoDebitos", ValorMT(campo(*ap, "estorno_debitos").Value()))
          << Elemento(2, "valrSaldoCredorPeriodoAnterior", ValorMT(campo(*ap, "saldo_credor_anterior").Value()))
          << Elemento(2, "valrSaldoCredorFimPeriodo", ValorMT(campo(*ap, "saldo_credor_fim").Value()))
          << Elemento(2, "valrSaldoDevedorFimPeriodo", ValorMT(campo(*ap, "saldo_devedor_fim").Value()))
          << QStringLiteral(" </APURACAO>");

    // This section is written once and has no query behind it: the month is that of the start
    // date, in two digits as in 03 for March, and the 19 amounts are fixed at 0.00.
    l << QStringLiteral(" <RECOLHIMENTO>") << Elemento(2, "mesReferencia", v_data_inicial.toString(QStringLiteral("MM")));
    for (const char* n : {"valrRecolhidoPrazoIcmsNormal", "valrRecolhidoPrazoIcmsImportacao", "valrRecolhidoPrazoIcmsDiferencial",
                          "valrRecolhidoPrazoIcmsDiferencialConsumo", "valrRecolhidoPrazoIcmsSubstituicao",
                          "valrRecolhidoPrazoIcmsGarantido", "valrRecolhidoVencidoIcmsNormal",
                          "valrRecolhidoVencidoIcmsImportacao", "valrRecolhidoVencidoIcmsDiferencial",
                          "valrRecolhidoVencidoIcmsDiferencialConsumo", "valrRecolhidoVencidoIcmsSubstituicao",
                          "valrVencidoNaoRecolhidoIcmsNormal", "valrVencidoNaoRecolhidoIcmsImportacao",
                          "valrVencidoNaoRecolhidoIcmsDiferencial", "valrVencidoNaoRecolhidoIcmsDiferencialConsumo",
                          "valrVencidoNaoRecolhidoIcmssubstituicao", "valrBeneficiosFiscaisIcmsNormal",
                          "valrSaldoDevedorEstimativa", "valrSaldoCredorEstimativa"})
        l << Elemento(2, n, QStringLiteral("0.00"));
    l << QStringLiteral(" </RECOLHIMENTO>");

    std::unique_ptr<sql::Query> es = abre("Q_ENTRADASSAIDAS");
    // Blanks inside the code are removed, so 5 102 goes out as 5102. The withheld tax has no
    // column here and is fixed at 0.00.
    for (; !es->Eof(); es->Next())
        l << QStringLiteral(" <ENTRADASSAIDAS>") << Elemento(2, "codgCfop", campo(*es, "codgcfop").AsString().remove(u' '))
          << Elemento(2, "valrContabil", ValorMT(campo(*es, "valrcontabil").Value()))
          << Elemento(2, "valrBaseCalculo", ValorMT(campo(*es, "valrbasecalculo").Value()))
          << Elemento(2, "valrImposto", ValorMT(campo(*es, "valrimposto").Value()))
          << Elemento(2, "valrIsentasNaoTributadas", ValorMT(campo(*es, "valrisentasnaotributadas").Value()))
          << Elemento(2, "valrOutras", ValorMT(campo(*es, "valroutras").Value()))
          << Elemento(2, "valrIpi", ValorMT(campo(*es, "valripi").Value())) << Elemento(2, "valrImpostoRetido", QStringLiteral("0.00"))
          << QStringLiteral(" </ENTRADASSAIDAS>");

    // Without movement in the year the annex queries are not run at all, and the annex elements
    // are absent rather than empty.
    if (movExercicio == QLatin1String("S")) {
        // The wrapper is written before the query is read, so it is there even when no
        // municipality follows. The annex type and the operation code are the same in each entry.
        l << QStringLiteral(" <ANEXO>");
        std::unique_ptr<sql::Query> a1 = abre("Q_AnexoI");
        for (; !a1->Eof(); a1->Next())
            l << QStringLiteral("  <ANEXOI>") << Elemento(3, "tipoAnexo", QStringLiteral("1"))
              << Elemento(3, "codgMunicipio", campo(*a1, "codgmunicipio").AsString()) << Elemento(3, "codgCop", QStringLiteral("3"))
              << Elemento(3, "valrContabil", ValorMT(campo(*a1, "valrcontabil").Value())) << QStringLiteral("  </ANEXOI>");
        l << QStringLiteral(" </ANEXO>") << QStringLiteral(" <ANEXOIII>");
        // The entries come before the exits inside one shared element, which is closed after both
        // queries are done. The two amounts without a column here are fixed at 0.00.
        std::unique_ptr<sql::Query> en = abre("Q_ANEXOIII_ENTRADA");
        for (; !en->Eof(); en->Next())
            l << QStringLiteral("  <ENTRADAS>") << Elemento(3, "codgUfExtendida", campo(*en, "codgufextendida").AsString())
              << Elemento(3, "valrContabil", ValorMT(campo(*en, "valrcontabil").Value()))
              << Elemento(3, "valrBaseCalculo", ValorMT(campo(*en, "valrbasecalculo").Value()))
              << Elemento(3, "valrOutras", ValorMT(campo(*en, "valroutras").Value()))
              << Elemento(3, "valrPetroleoEnergia", QStringLiteral("0.00")) << Elemento(3, "valrOutrosProdutos", QStringLiteral("0.00"))
              << Elemento(3, "valrDemaisValores", ValorMT(campo(*en, "valrdemaisvalores").Value())) << QStringLiteral("  </ENTRADAS>");
        // The exits split the accounting value and the tax base between non-taxpayers and
        // taxpayers, so the columns are paired by suffix and must not be crossed.
        std::unique_ptr<sql::Query> sa = abre("Q_ANEXOIII_SAIDA");
        for (; !sa->Eof(); sa->Next())
            l << QStringLiteral("  <SAIDAS>") << Elemento(3, "codgUfExtendida", campo(*sa, "codgufextendida").AsString())
              << Elemento(3, "valrContabilNaoContribuinte", ValorMT(campo(*sa, "vc_nao_contribuinte").Value()))
              << Elemento(3, "valrContabilContribuinte", ValorMT(campo(*sa, "vc_contribuinte").Value()))
              << Elemento(3, "valrBaseCalculoNaoContribuinte", ValorMT(campo(*sa, "bc_nao_contribuinte").Value()))
              << Elemento(3, "valrBaseCalculoContribuinte", ValorMT(campo(*sa, "bc_contribuinte").Value()))
              << Elemento(3, "valrOutras", ValorMT(campo(*sa, "valroutras").Value()))
              << Elemento(3, "valrDemaisValores", ValorMT(campo(*sa, "valrdemaisvalores").Value()))
              << Elemento(3, "valrIcmsCobradoPorSubstituicao", QStringLiteral("0.00")) << QStringLiteral("  </SAIDAS>");
        l << QStringLiteral(" </ANEXOIII>");
        // This annex has no wrapper: each row becomes an element directly under the root, which is
        // why its fields are indented by two blanks and not three.
        std::unique_ptr<sql::Query> a6 = abre("Q_ANEXOVI");
        for (; !a6->Eof(); a6->Next())
            l << QStringLiteral(" <ANEXOVI>") << Elemento(2, "mesReferencia", campo(*a6, "mesreferencia").AsString())
              << Elemento(2, "codgEspecfOutrosCreditos", campo(*a6, "codgespecfoutroscreditos").AsString())
              << Elemento(2, "valrEspecfOutrosCreditos", ValorMT(campo(*a6, "valrespecfoutroscreditos").Value()))
              << QStringLiteral(" </ANEXOVI>");
    }
    // Closes the root that was opened with the general section; the lines are complete only when
    // this point is reached.
    l << QStringLiteral("</GIA>");
    return l;
}
