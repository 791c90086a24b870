// The five field maps of the bank-slip interface: rows, keys, types and their lifetime.
#include "Fixtures.h"

#include "UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace Cobranca;

namespace {

// Gives the keys in list order, so the comparisons below check the order of the rows as well as
// their presence.
QStringList Chaves(const TListaCamposJSON& lista)
{
    QStringList r;
    for (int i = 0; i < lista.Count(); ++i)
        r << lista.Strings(i);
    return r;
}

TEST(UDeDadosParaJSON, ListasCriadasNaCargaDoModulo)
{
    // No test creates the lists first, so they must already exist when main runs. The checks are
    // ASSERTs because the counts below dereference the pointers.
    ASSERT_NE(ListaCamposTitulo, nullptr);
    ASSERT_NE(ListaCamposImpressao, nullptr);
    ASSERT_NE(ListaCamposCedente, nullptr);
    ASSERT_NE(ListaCamposConta, nullptr);
    ASSERT_NE(ListaCamposConvenio, nullptr);
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    EXPECT_EQ(ListaCamposImpressao->Count(), 1);
    EXPECT_EQ(ListaCamposCedente->Count(), 11);
    EXPECT_EQ(ListaCamposConta->Count(), 10);
    EXPECT_EQ(ListaCamposConvenio->Count(), 15);
}

TEST(UDeDadosParaJSON, ListaDoTitulo)
{
    const TListaCamposJSON& l = *ListaCamposTitulo;
    int vazias = 0;
    int iguais = 0;
    QStringList campos;
    for (int i = 0; i < l.Count(); ++i) {
        const TDeDadosParaJSON* e = l.Objects(i);
        // In this map the key of a row repeats its dataset column, so rows without a column share
        // the empty key. The three maps keyed by JSON field further down work the other way round.
        EXPECT_EQ(l.Strings(i), e->NomeColunaDataSet) << i;
        vazias += l.Strings(i).isEmpty();
        // Counts the rows whose dataset column already has the API's name. Of the 58 rows, 26 have
        // no column, which leaves 32 with one: 7 use the same name on both sides and 25 are
        // renamed.
        iguais += !e->NomeColunaDataSet.isEmpty() && e->NomeColunaDataSet == e->NomeColunaAPI;
        campos << e->NomeColunaAPI;
        // The type depends on the exact field name: TituloValor alone is money, and even fields
        // such as TituloValorJuros and TituloValorDescontoTaxa are expected as strings.
        EXPECT_EQ(e->TipoDoCampoJSON, e->NomeColunaAPI == "TituloValor" ? tpMoney : tpString) << i;
    }
    EXPECT_EQ(vazias, 26);
    EXPECT_EQ(iguais, 7);
    EXPECT_EQ(campos.first(), "TituloLocalPagamento");
    EXPECT_EQ(campos.mid(25, 9),
              (QStringList{"TituloCodDesconto", "TituloDataDesconto", "TituloValorDescontoTaxa", "TituloCodDesconto2",
                           "TituloDataDesconto2", "TituloValorDescontoTaxa2", "TituloCodigoJuros", "TituloDataJuros",
                           "TituloValorJuros"}));
    EXPECT_EQ(campos.last(), "TituloTipoCobranca");
    EXPECT_EQ(Chaves(l).mid(0, 5), (QStringList{"LOCAL_PAGAMENTO", "CONTA_CORRENTE_DEFAULT",
                                                "DIGITO_CONTA_CORRENTE_DEFAULT", "ID_ESPECIE_COBRANCA", "CODIGO_BANCO"}));
    EXPECT_EQ(Chaves(l).mid(34, 5),
              (QStringList{"TituloCodigoMulta", "TituloDataMulta", "MULTA", "TituloCodProtesto", "DIAS_PROTESTO"}));

    const int valor = l.IndexOf("VALOR");
    ASSERT_EQ(valor, 22);
    EXPECT_EQ(l.Objects(valor)->NomeColunaAPI, "TituloValor");
    EXPECT_EQ(l.Objects(valor)->TipoDoCampoJSON, tpMoney);
    // Lookup ignores case, so "valor" finds the same row as "VALOR". Two columns that differ only
    // in case could not be told apart through IndexOf.
    EXPECT_EQ(l.IndexOf("valor"), 22);
    // The first of the entries without column.
    EXPECT_EQ(l.IndexOf(""), 25);
    EXPECT_EQ(l.IndexOf("NAO_EXISTE"), -1);
}

TEST(UDeDadosParaJSON, ListaDeImpressao)
{
    // Keyed by dataset column like the title's map, but its one field is an integer.
    const TDeDadosParaJSON* e = ListaCamposImpressao->Objects(0);
    EXPECT_EQ(ListaCamposImpressao->Strings(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(e->NomeColunaDataSet, "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(e->NomeColunaAPI, "TipoImpressao");
    EXPECT_EQ(e->TipoDoCampoJSON, tpInteger);
}

TEST(UDeDadosParaJSON, ListasPorCampoJSON)
{
    struct Caso {
        const TListaCamposJSON* lista;
        QStringList chaves;
        // Only the exceptions are listed: a key found in neither this list nor the next is
        // expected to be tpString. A new boolean or integer row therefore has to be added here as
        // well as to the keys.
        QStringList booleanos;
        QStringList inteiros;
    };
    const Caso casos[] = {
        {ListaCamposCedente,
         {"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ", "CedenteEnderecoLogradouro",
          "CedenteEnderecoNumero", "CedenteEnderecoComplemento", "CedenteEnderecoBairro", "CedenteEnderecoCEP",
          "CedenteEnderecoCidadeIBGE", "CedenteTelefone", "CedenteEmail"},
         {},
         {}},
        {ListaCamposConta,
         {"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV", "ContaTipo",
          "ContaCodigoBeneficiario", "ContaCodigoEmpresa", "ContaValidacaoAtiva", "ContaImpressaoAtualizada"},
         {"ContaValidacaoAtiva", "ContaImpressaoAtualizada"},
         {}},
        {ListaCamposConvenio,
         {"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie", "ConvenioPadraoCNAB",
          "ConvenioReiniciarDiariamente", "ConvenioNumeroRemessa", "ConvenioUtilizaVan", "Conta",
          "ConvenioDensidaDeRemessa", "ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret", "ConvenioEstacao",
          "ConvenioNossoNumeroBanco"},
         {"ConvenioReiniciarDiariamente", "ConvenioUtilizaVan", "ConvenioNossoNumeroBanco"},
         {"Conta", "ConvenioDensidaDeRemessa"}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Chaves(*caso.lista), caso.chaves);
        for (int i = 0; i < caso.lista->Count(); ++i) {
            const TDeDadosParaJSON* e = caso.lista->Objects(i);
            const QString& chave = caso.lista->Strings(i);
            // These maps carry the JSON name only as the key and leave both names of the entry
            // empty, so code that walks them must take the field from Strings(i), not from
            // NomeColunaAPI.
            EXPECT_TRUE(e->NomeColunaDataSet.isEmpty()) << chave.toStdString();
            EXPECT_TRUE(e->NomeColunaAPI.isEmpty()) << chave.toStdString();
            const TJSONTipoCampo esperado = caso.booleanos.contains(chave) ? tpBoolean
                                            : caso.inteiros.contains(chave) ? tpInteger
                                                                            : tpString;
            EXPECT_EQ(e->TipoDoCampoJSON, esperado) << chave.toStdString();
        }
    }
    const int email = ListaCamposCedente->IndexOf("CedenteEmail");
    // The last of the 11 rows, so index 10. Being an ASSERT, it also keeps a -1 from reaching
    // Objects below.
    ASSERT_EQ(email, 10);
    EXPECT_EQ(ListaCamposCedente->Objects(email)->TipoDoCampoJSON, tpString);
}

TEST(UDeDadosParaJSON, FinalizacaoEsvaziaAsGlobaisENovaCargaNaoDuplica)
{
    // A second load must leave the existing lists alone; adding the rows again would give 116
    // instead of 58.
    InicializarDeDadosParaJSON();  // the lists exist: nothing happens
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    // Frees the lists and clears the globals, so a pointer copied from them earlier must not be
    // used after this call.
    FinalizarDeDadosParaJSON();
    EXPECT_EQ(ListaCamposTitulo, nullptr);
    EXPECT_EQ(ListaCamposImpressao, nullptr);
    EXPECT_EQ(ListaCamposCedente, nullptr);
    EXPECT_EQ(ListaCamposConta, nullptr);
    EXPECT_EQ(ListaCamposConvenio, nullptr);
    FinalizarDeDadosParaJSON();  // nothing left to free
    // Besides checking that a new load works after the release, this restores the lists for tests
    // that run later in the same process, which dereference the globals without creating them. If
    // it were removed, the outcome would depend on test order.
    InicializarDeDadosParaJSON();
    ASSERT_NE(ListaCamposConvenio, nullptr);
    EXPECT_EQ(ListaCamposConvenio->Count(), 15);
}

TEST(UDeDadosParaJSON, EntradaGuardaOsValoresComoVieram)
{
    // The blanks around the column name have to survive: the entry does not trim, so a name with
    // stray blanks would stay different from the column it is meant for.
    const TDeDadosParaJSON e(" coluna ", "Campo", tpDateTime);
    EXPECT_EQ(e.NomeColunaDataSet, " coluna ");
    EXPECT_EQ(e.NomeColunaAPI, "Campo");
    EXPECT_EQ(e.TipoDoCampoJSON, tpDateTime);
}

} // namespace
