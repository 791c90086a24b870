/*
 * Builds and frees five lookup lists that tie dataset columns or message fields to an entry with
 * the JSON type. The constant tables hold the data as plain text; InicializarDeDadosParaJSON turns
 * their rows into heap entries and hands these to the lists behind the global pointers. The static
 * object ciclo calls it during static initialisation and calls FinalizarDeDadosParaJSON at exit.
 * Code that looks up a key goes through IndexOf and then Objects, and must run between those two
 * moments, since the pointers are null outside them.
 */
#include "UDeDadosParaJSON.h"

namespace Cobranca {

// These pointers have constant initialisers, so they are already null when ciclo's constructor
// runs, and the guard in InicializarDeDadosParaJSON relies on that.
TListaCamposJSON* ListaCamposTitulo = nullptr;
TListaCamposJSON* ListaCamposImpressao = nullptr;
TListaCamposJSON* ListaCamposCedente = nullptr;
TListaCamposJSON* ListaCamposConta = nullptr;
TListaCamposJSON* ListaCamposConvenio = nullptr;

int TListaCamposJSON::IndexOf(const QString& Chave) const
{
    // Linear search: among duplicate keys the earliest added wins, and the later ones can be
    // reached by position alone.
    for (int i = 0; i < Count(); ++i)
        if (Strings(i).compare(Chave, Qt::CaseInsensitive) == 0)
            return i;
    // Test for -1 before calling Strings or Objects: their cast to size_t turns it into a huge
    // index, and at() then throws std::out_of_range.
    return -1;
}

int TListaCamposJSON::AddObject(const QString& Chave, TDeDadosParaJSON* AEntrada)
{
    // The unique_ptr takes the entry over here, so the caller must neither delete it nor add the
    // same pointer twice. Duplicate keys are accepted without a check.
    m_itens.emplace_back(Chave, std::unique_ptr<TDeDadosParaJSON>(AEntrada));
    return Count() - 1;
}

namespace {

// One row of kTitulo. The pointers refer to string literals, so the table is ready before dynamic
// initialisation starts.
struct Linha {
    const char* coluna;
    const char* campo;
    TJSONTipoCampo tipo;
};

// Slip data, keyed by the dataset column ("" where no column carries the field).
const Linha kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

struct Chave {
    const char* campo;
    TJSONTipoCampo tipo;
};

// The three lists keyed by the JSON field; their entries carry only the type.
const Chave kCedente[] = {
    {"CedenteRazaoSocial", tpString},         {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},             {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},      {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},      {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},  {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

const Chave kConta[] = {
    {"ContaCodigoBanco", tpString},         {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},           {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},            {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},  {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},     {"ContaImpressaoAtualizada", tpBoolean},
};

const Chave kConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// Taking the array by reference lets the compiler deduce N, so a row added to a table needs no
// count changed. The entries get empty column and field names because the key itself is the field:
// {"Conta", tpInteger} becomes the key "Conta" with an entry that holds just the type.
template <std::size_t N>
TListaCamposJSON* ListaDeChaves(const Chave (&chaves)[N])
{
    auto* lista = new TListaCamposJSON;
    for (const Chave& c : chaves)
        lista->AddObject(QString::fromLatin1(c.campo), new TDeDadosParaJSON(QString(), QString(), c.tipo));
    return lista;
}

// Takes the pointer by reference so that the global itself becomes null. A second release is then
// harmless, as deleting null does nothing, and InicializarDeDadosParaJSON can build the lists
// again.
void Liberar(TListaCamposJSON*& lista)
{
    delete lista;
    lista = nullptr;
}

// Builds the maps when the module is loaded and frees them when it is unloaded.
struct Ciclo {
    // Static objects of other source files may be constructed earlier or destroyed later than this
    // one, so their constructors and destructors cannot count on the lists.
    Ciclo() { InicializarDeDadosParaJSON(); }
    ~Ciclo() { FinalizarDeDadosParaJSON(); }
} ciclo;

} // namespace

void InicializarDeDadosParaJSON()
{
    // One existing list is enough to skip the build, so the five must be built and freed together.
    // Without this test a second call would overwrite the pointers and leak the lists behind them.
    if (ListaCamposTitulo || ListaCamposImpressao || ListaCamposCedente || ListaCamposConta || ListaCamposConvenio)
        return;
    ListaCamposTitulo = new TListaCamposJSON;
    // The column is stored both as list key and in the entry: the row for VALOR gives the key
    // "VALOR" and an entry with column "VALOR", field "TituloValor" and type tpMoney.
    for (const Linha& l : kTitulo)
        ListaCamposTitulo->AddObject(QString::fromLatin1(l.coluna),
                                     new TDeDadosParaJSON(QString::fromLatin1(l.coluna),
                                                          QString::fromLatin1(l.campo), l.tipo));
    ListaCamposImpressao = new TListaCamposJSON;
    ListaCamposImpressao->AddObject(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                                    new TDeDadosParaJSON(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                                                         QStringLiteral("TipoImpressao"), tpInteger));
    // From here on the key is the JSON field, so looking up a dataset column in these three lists
    // gives -1 unless the two names coincide.
    ListaCamposCedente = ListaDeChaves(kCedente);
    ListaCamposConta = ListaDeChaves(kConta);
    ListaCamposConvenio = ListaDeChaves(kConvenio);
}

void FinalizarDeDadosParaJSON()
{
    // The lists do not refer to one another, so their order is free. Pointers obtained earlier
    // from Objects dangle after this.
    Liberar(ListaCamposTitulo);
    Liberar(ListaCamposImpressao);
    Liberar(ListaCamposCedente);
    Liberar(ListaCamposConta);
    Liberar(ListaCamposConvenio);
}

} // namespace Cobranca
