// Block 0 of layout 018 over a fixture of January 2024 of company 10: participants of every
// kind, units, items, natures, observations, the state-registration rule and the inconsistency
// report.
#include "EFDTeste.h"

#include "layouts/Leiaute006.h"
#include "layouts/Leiaute010.h"
#include "layouts/Leiaute013.h"
#include "layouts/Leiaute018.h"

#include "report/Report.h"

#include "U_ExportacaoEFD316.h"
#include "U_Preview.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>

namespace {

// The fixture's rows (every table emptied of what an earlier test left).
constexpr const char* LIMPA_BLOCO0 = R"(
    delete from torva_fis.conta_corrente_ciap; delete from torva_fis.bem; delete from torva_mat.item_entrada;
    delete from torva_mat.nota_entrada; delete from torva_mat.fornecedor; delete from torva_fis.observacao_livro;
    delete from torva_nfe.item_nota; delete from torva_nfe.nota_fiscal; delete from torva_mat.nota_saida;
    delete from torva_pec.pecuarista; delete from torva_pec.propriedade_rural; delete from torva_fis.pais;
    delete from torva_mat.unidade_medida; delete from torva_mat.conversao_unidade; delete from torva_ven.produto;
    delete from torva_mat.material; delete from torva_fis.classificacao_fiscal; delete from torva_fis.tipo_item_efd;
    delete from torva_fis.genero_item; delete from torva.parametro_log; delete from torva_mat.natureza_operacao;
    delete from torva_fis.substituto_tributario; delete from torva_fin.agencia; delete from torva_fin.cliente;
    delete from torva.config_torva; delete from torva_pdv.cupom; delete from torva_pdv.cupom_recebimento;
    delete from torva_pdv.cartao_tarifa; delete from torva_pdv.cartao_operadora; delete from torva_pdv.categoria_pedido;
    delete from torva_fin.movimento_bancario; delete from torva_fin.especie_movimento; delete from torva_fin.conta_corrente;
    delete from torva_fis.empresa_historico_bancario_efd; delete from torva_mat.familia; delete from torva_fis.cte;
    delete from torva_ven.entidade where id_entidade between 600 and 699;
    delete from torva_fin.cep where cep in ('50010-000', '20010-000');
    delete from torva_fin.cidade where id_cidade in (9003, 9004, 9005);
)";

// Entities take ids 601 to 610 and cities 9003 and 9004 because LIMPA_BLOCO0 deletes entities only
// from 600 to 699 and cities and postcodes only by name; a row outside those ranges would outlive
// the test. The notes are chosen for contrast: 4321 belongs to company 11 while the others belong
// to 10, 5003 is cancelled, 5004 is of June 2023 and comes in through the asset's CIAP entry.
// Material 1001 has conversion factors for CX (12) and UN (0.5) but none for PCT, which item 2
// uses. Blanks, dots, accents and line breaks in the values are deliberate input for the file's
// formatting.
constexpr const char* CADASTRO_BLOCO0 = R"(
    insert into torva.config_torva (validar_inscricao_estadual, inicio_vigencia_codigo_cest) values (0, '2023-01-01');
    insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values
      (9003, 3, 2611606, 'PE', 'RECIFE'), (9004, 4, 3304557, 'RJ', 'RIO DE JANEIRO');
    insert into torva_fin.cep (cep, codigo_cidade) values ('50010-000', 9003), ('20010-000', 9004);
    insert into torva_fis.pais (id_pais, codigo_bacen) values (1, '1058'), (2, '2496');
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, uf, tipo_entidade, cep,
                                    endereco, numero, bairro, id_pais) values
      (601, 601, ' FORNECEDOR  VÁLIDO LTDA ', '33.000.167/0001-01', '110.042.490.114', 'SP', 'J', '01310-100',
       ' RUA  DAS  PALMEIRAS ', '10', 'CENTRO', 1),
      (602, 602, 'CLIENTE INVÁLIDO LTDA', '11.444.777/0001-61', '123.456', 'SP', 'J', '01310-100', 'RUA B', '20', 'CENTRO', 1),
      (603, 603, 'CLIENTE PERNAMBUCO LTDA', '11.222.333/0001-81', '0321418-40', 'PE', 'J', '50010-000', 'RUA DO SOL', '30', 'SANTO ANTÔNIO', 1),
      (604, 604, 'JOSÉ PRODUTOR RURAL', '123.456.789-09', null, 'SP', 'F', '01310-100', 'SÍTIO BOA VISTA', 'SN', 'ZONA RURAL', 1),
      (605, 605, 'IMPORTADORA EXTERIOR INC', null, null, 'EX', 'E', null, '5TH AVENUE', '100', 'MANHATTAN', 2),
      (606, 606, 'CLIENTE ISENTO LTDA', '60.701.190/0001-04', ' isento ', 'SP', 'J', '01310-100', 'RUA C', '40', 'CENTRO', null),
      (607, 607, 'FORNECEDOR CARIOCA LTDA', '42.274.696/0001-94', '81.265.04-6', 'RJ', 'J', '20010-000', 'RUA DO OUVIDOR', '50', 'CENTRO', 1),
      (608, 608, 'FABRICANTE DE MÁQUINAS LTDA', '04.252.011/0001-10', '110.042.490.114', 'SP', 'J', '01310-100', 'RUA D', '60', 'CENTRO', 1),
      (609, 609, 'TRANSPORTADORA LISTADA LTDA', '02.558.157/0001-62', '110.042.490.114', 'SP', 'J', '01310-100', 'RUA E', '70', 'CENTRO', 1),
      (610, 610, 'PERNAMBUCANA INVÁLIDA LTDA', '07.526.557/0001-00', '1234567-00', 'PE', 'J', '50010-000', 'RUA F', '80', 'CENTRO', 1);
    insert into torva_fin.cliente (codigo_cliente, id_entidade) values (7002, 602);
    insert into torva_pec.pecuarista (id_entidade, cnpj, tipo_pessoa) values (604, '12345678909', 'F');
    insert into torva_pec.propriedade_rural (id_propriedade_rural, inscricao_produtor, cnpj_propriedade, uf) values
      (1, 'P-0123456.7/001', '12345678909', 'SP');
    insert into torva_fis.substituto_tributario (uf, inscricao_estadual) values ('RJ', '81.265.04-6'), ('PE', '1234567-97');
    insert into torva_fin.agencia (sequencial_agencia, cnpj, codigo_agencia, nome, endereco, bairro, cep, id_pais) values
      (31, '00.360.305/0001-04', '0123-4', 'AGÊNCIA CENTRO', 'PRAÇA DA SÉ', 'SÉ', '01310-100', 1);

    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values
      ('UN', 'UNIDADE'), ('CX', 'CAIXA'), ('KG', 'QUILOGRAMA'), ('LT', 'LITRO'), ('M3', 'METRO CÚBICO'),
      ('PCT', 'PACOTE');
    insert into torva_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd) values (1, '00'), (2, '04'), (3, '08');
    insert into torva_fis.genero_item (id_genero_item, codigo) values (1, '84');
    insert into torva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_ncm) values (1, '0901.21.00'), (2, '9999.99.99');
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, codigo_ex_ipi, codigo_lst,
                                    aliquota_icms_interno, id_tipo_item_efd, id_genero_item, id_classificacao_fiscal,
                                    padrao_codigo_barra) values
      (1001, 'CAFÉ MATERIAL', 'P', 'KG', '01', null, 18, 1, null, 1, null),
      (123456789, 'PEÇA SEM NCM', 'M', 'UN', null, null, 12, 2, null, null, null),
      (1003, 'MÁQUINA', 'M', 'UN', null, null, null, 3, 1, null, null),
      (1004, 'ÓLEO', 'P', 'LT', null, null, null, null, null, 2, 'UI'),
      (1005, 'MATERIAL DA LISTA', 'M', 'M3', null, '0107', null, null, null, null, null);
    insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao,
                                   codigo_barra, codigo_unidade_medida, data_criacao, codigo_cest, id_classificacao_fiscal) values
      (1, 'P100', 1001, 1, 'CAFÉ TORRADO', '789 1000 100', 'KG', '2020-05-01', '17.001.00', null),
      (2, 'P300', 1001, 0, E'CAFÉ\r\nEXTRA\tFORTE', null, 'KG', '2021-01-01', '9999999', null),
      (3, 'P400', 1004, 1, 'ÓLEO DE SOJA', '7891000400', 'LT', '2022-01-01', null, null);
    insert into torva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) values
      (1001, 'CX', 12), (1001, 'UN', 0.5);
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (1102, 'COMPRA PARA COMERCIALIZAÇÃO'), (5102, 'VENDA DE MERCADORIA'), (6102, 'VENDA INTERESTADUAL'), (7101, 'VENDA DE PRODUÇÃO AO EXTERIOR');
    insert into torva.parametro_log (tabela, campo, chave, valor_anterior, valor_novo, data) values
      ('TORVA_VEN.PRODUTO', 'DESCRICAO', 'P100', 'CAFÉ COMUM', 'CAFÉ TORRADO', '2024-01-20 10:00'),
      ('TORVA_VEN.PRODUTO', 'DESCRICAO', 'P100', null, 'CAFÉ COMUM', '2024-01-05 09:00'),
      ('TORVA_MAT.MATERIAL', 'NOME', '123456789', null, 'PEÇA SEM NCM', '2024-01-10 08:00');

    -- Entries: 601 (SP, ST, observations and book observation), 604 (producer), 607 twice (RJ, ST).
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, inf_complementares, cnpj_cpf_dest) values
      (123456789012, 10, 0, 0, 'A', '1', 11, '2024-01-03', '2024-01-04', 601, '55', ' OBSERVAÇÃO DA NOTA ', null),
      (4321, 11, 0, 0, 'A', '1', 12, '2024-01-05', '2024-01-05', 604, '55', null, '123.456.789-09'),
      (5001, 10, 0, 0, 'A', '1', 13, '2024-01-06', '2024-01-06', 607, '55', null, null),
      (5002, 10, 0, 0, 'A', '1', 14, '2024-01-07', '2024-01-07', 607, '55', null, null),
      (5003, 10, 0, 0, 'C', '1', 15, '2024-01-08', '2024-01-08', 609, '55', 'CANCELADA', null),
      (5004, 10, 0, 0, 'A', '1', 16, '2023-06-01', '2023-06-01', 608, '55', null, null);
    -- Exits: 602, 603 twice (PE, ST), 605 (abroad), 606 (model 65, then 55).
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
        numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, inf_complementares, cnpj_cpf_dest) values
      (6001, 10, 1, 1, 'A', '1', 21, '2024-01-10', '2024-01-10', 602, '55', E'LINHA UM\r\nLINHA DOIS', '11444777000161'),
      (6002, 10, 1, 1, 'A', '1', 22, '2024-01-11', '2024-01-11', 603, '55', null, '11222333000181'),
      (6003, 10, 1, 1, 'A', '1', 23, '2024-01-12', '2024-01-12', 603, '55', null, '11222333000181'),
      (6004, 10, 1, 1, 'A', '1', 24, '2024-01-13', '2024-01-13', 605, '55', null, null),
      (6005, 10, 1, 1, 'A', '1', 25, '2024-01-14', '2024-01-14', 606, '65', 'CUPOM', null),
      (6006, 10, 1, 1, 'A', '1', 26, '2024-01-15', '2024-01-15', 606, '55', null, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, ncm,
                                     quantidade, unidade_medida, cfop, aliquota_icms, aliquota_icms_st) values
      (1, 123456789012, 'P100', 1001, 'CAFE DA NOTA', null, 10, 'CX', 1102, 18, 18),
      (2, 123456789012, 'P100', 1001, 'CAFE DA NOTA', null, 5, 'PCT', 1102, 18, 0),
      (3, 4321, null, 123456789, 'PECA', null, 1, 'UN', 1102, 12, 0),
      (4, 5001, 'P400', 1004, 'OLEO', null, 2, 'LT', 1102, 18, 18),
      (5, 5002, 'P400', 1004, 'OLEO', null, 3, 'UN', 1102, 18, 18),
      (6, 5003, 'P900', null, 'CANCELADO', null, 1, 'UN', 1102, 18, 0),
      (7, 6001, 'P100', 1001, 'CAFE', null, 1, 'UN', 5102, 18, 0),
      (8, 6002, 'P100', 1001, 'CAFE', null, 1, 'KG', 6102, 18, 18),
      (9, 6003, 'P100', 1001, 'CAFE', null, 1, 'KG', 6102, 18, 18),
      (10, 6004, 'P300', 1001, 'CAFE EXPORTACAO', null, 1, 'KG', 7101, 0, 0),
      (11, 6005, 'P400', 1004, 'OLEO', null, 1, 'LT', 5102, 18, 0),
      (12, 5004, null, 1003, 'MAQUINA', null, 1, 'UN', 1551, 12, 0),
      (13, 6006, 'P400', 1004, 'OLEO', null, 1, 'LT', 5102, 18, 0);
    insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values
      (9000001, 123456789012, E'OBSERVAÇÃO\rDO\nLIVRO '), (9000002, 6005, 'DE CUPOM');

    -- An asset bought in 2023 with a CIAP entry in January.
    insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade) values (1, 608);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, id_nota_fiscal,
                                        nota_entrada, serie, data_emissao, data_entrada) values
      (801, 10, 1, 5004, '16', '1', '2023-06-01', '2023-06-01');
    insert into torva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, id_item_nota, codigo_material) values
      (901, 801, 12, 1003);
    insert into torva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, data_aquisicao, sequencial_item_entrada) values
      (1, 'B1', 'MÁQUINA', 10, '2023-06-01', 901);
    insert into torva_fis.conta_corrente_ciap (id_bem, numero_parcela, valor, data_referencia) values (1, 8, 10, '2024-01-31');
)";

// Each test works on committed rows that it may extend or update, so the fixture is rebuilt before
// it and wiped after it. The two gera overloads run assessment 100 unless told otherwise and
// return the bytes of the file; linhasDe then picks out the registers a test compares.
class Bloco0 : public EFDTeste {
protected:
    void SetUp() override
    {
        // The base's set-up comes first, then the wipe, then the inserts: rows left by an
        // interrupted test would otherwise mix with the fixed ids inserted here.
        EFDTeste::SetUp();
        exec(QString::fromUtf8(LIMPA_BLOCO0));
        exec(QString::fromUtf8(CADASTRO_BLOCO0));
    }
    // The wipe covers only the tables and id ranges named in LIMPA_BLOCO0. A test that changes a
    // row elsewhere, such as a flag in torva_fis.empresa, has to put it back itself.
    void TearDown() override { exec(QString::fromUtf8(LIMPA_BLOCO0)); }

    // A run of assessment 100 with the IN-list rows a test writes added after the keys are
    // cleared (as the collection passes of other blocks add them).
    QByteArray gera(InteracaoRegistrada& i, const QString& chaves = {}, qint64 apuracao = 100)
    {
        // The file is named by assessment alone, so a second run of the same assessment in a test
        // uses the same path; its content is read into the returned bytes before another run can
        // replace it.
        efd::Entradas e = entradas(apuracao, QStringLiteral("efd-%1.txt").arg(apuracao));
        efd::Perfil p = efd::PerfilEFD018();
        // With keys given, the named step's function is replaced in this local copy of the
        // profile, so the other tests' profiles keep theirs. With an empty string the profile runs
        // exactly as it is defined. The statements are captured by value because the step holds on
        // to them until the run reaches it.
        if (!chaves.isEmpty())
            p.PassoNomeado(efd::passo::ColetaParticipantes).Executa = [chaves](efd::Execucao& x) {
                // Grava goes before the direct insert so that the test's rows are added after the
                // run's own list has been dealt with; in the other order they would be exposed to
                // whatever Grava does to the table.
                x.ListaIn.Grava();
                x.banco.ExecSQL(chaves);
            };
        efd::Executa(p, e, i);
        return le(e.CaminhoArquivo);
    }
    // For tests that look only at the file: the messages of the run are dropped with the local
    // interaction object. Use the other overload to check the messages, to set the answer to the
    // question or to run another assessment.
    QByteArray gera(const QString& chaves = {})
    {
        InteracaoRegistrada i;
        return gera(i, chaves);
    }
    // The lines of the register codes, in file order.
    static QByteArray linhasDe(const QByteArray& arquivo, const QStringList& registros)
    {
        // Splitting at LF leaves the CR at the end of each piece, and LF is put back on, so the
        // result keeps the file's CR LF and expected values must end in \r\n. The outer loop goes
        // over the file, so the order of the codes in the list has no effect. The bar after the
        // code makes the match exact, and the empty piece after the last LF matches nothing.
        QByteArray r;
        for (const QByteArray& l : arquivo.split('\n'))
            for (const QString& c : registros)
                if (l.startsWith("|" + c.toLatin1() + "|"))
                    r += l + '\n';
        return r;
    }
    static QByteArray cp1252(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }
};

// The codes handed to confere. 0500 is not among them: the test that gives item lines an account
// compares its 0500 lines literally.
const QStringList kRegistrosBloco0{QStringLiteral("0002"), QStringLiteral("0005"), QStringLiteral("0015"),
                                   QStringLiteral("0150"), QStringLiteral("0190"), QStringLiteral("0200"),
                                   QStringLiteral("0205"), QStringLiteral("0220"), QStringLiteral("0400"),
                                   QStringLiteral("0450"), QStringLiteral("0460")};

// The keys bring in what the fixture's documents would not: entity 609 is otherwise only on the
// cancelled note 5003, and no item line has material 1005 or unit M3. The agency is named by its
// CNPJ as a number, so '00.360.305/0001-04' loses its leading zeros and becomes 360305000104. 'XX'
// is a unit without a row in torva_mat.unidade_medida.
TEST_F(Bloco0, TheFixturesBlockZeroIsTheGoldenFile)
{
    // Key 13 names an entity and the agency's CNPJ; key 11 a unit; key 6 a material.
    const QByteArray arquivo =
        gera(QStringLiteral("insert into torva.clausula_in (chave, numero) values (13, 609), (13, 360305000104), (6, 1005);"
                            "insert into torva.clausula_in (chave, caracter) values (11, 'M3'), (11, 'XX')"));
    // Two checks on the same bytes: one against the stored golden file, one for the block's
    // registers. A deliberate change to the fixture or to the keys above means a new golden file
    // as well.
    confereDourado(arquivo, "efd-018-bloco0.txt");
    confere(arquivo, kRegistrosBloco0);
}

// Block 0 reads the month once into its own small tables: each of its statements gives over them
// what it gives over the month's table itself, in the layouts whose forms differ, for a period of
// one month, a part of one (one date standing for the period's) and one of several months (no
// date standing for others). An item line of a quantity that truncates to zero is no C170 line.
TEST_F(Bloco0, ItsReadOfTheMonthGivesWhatTheMonthsTableGives)
{
    // The line hangs on note 6006 of 15 January, which falls in all three periods below. Its
    // product P500, its unit M3 and its CFOP 5405 are on no other item line of the fixture, so a
    // form of a query that treated the line differently would have a value of its own to show for
    // it.
    exec(QStringLiteral("insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao,"
                        " quantidade, unidade_medida, cfop, aliquota_icms, aliquota_icms_st) values"
                        " (14, 6006, 'P500', 1005, 'FRACAO', 0.0004, 'M3', 5405, 18, 0)"));
    // Each profile is paired with the queries to compare for it. A query may be listed only if its
    // text names at least one of the three small tables, or the ASSERT_NE below stops the test.
    const struct {
        efd::Perfil perfil;
        QStringList consultas;
    } leiautes[] = {
        {efd::PerfilEFD018(),
         {QStringLiteral("Q_Registro0190"), QStringLiteral("Q_Registro0200"), QStringLiteral("Q_Registro0220"),
          QStringLiteral("Q_Registro0400"), QStringLiteral("Q_Registro0450"), QStringLiteral("Q_Registro0460"),
          QStringLiteral("Q_Registro0500"), QStringLiteral("Q_Inscricao_0150")}},
        {efd::PerfilEFD013(), {QStringLiteral("Q_Inscricao_0150")}},
        {efd::PerfilEFD010(), {QStringLiteral("Q_Registro0190"), QStringLiteral("Q_Registro0220")}},
        {efd::PerfilEFD006(), {QStringLiteral("Q_Registro0200")}},
    };
    // The whole of January; 10 to 20 January, which drops the entries of 3 to 7 January and keeps
    // the exits of 10 to 15; and June 2023 to February 2024, which also reaches note 5004 of 1
    // June 2023.
    const std::pair<QDate, QDate> periodos[] = {{QDate(2024, 1, 1), QDate(2024, 1, 31)},
                                                {QDate(2024, 1, 10), QDate(2024, 1, 20)},
                                                {QDate(2023, 6, 1), QDate(2024, 2, 29)}};
    // Prepares a statement of any of the profiles with one shared set of values, so the loads and
    // both forms of a query run under the same parameters. It only sets the text and binds; the
    // caller chooses between Open and ExecSQL.
    auto abre = [](sql::Query& q, const QString& texto, const std::pair<QDate, QDate>& periodo) {
        q.SetSQL(texto);
        // Every parameter is first bound as null, so one that has no entry in the map below still
        // has a defined value when the statement runs.
        for (const QString& n : q.ParamNames())
            q.ParamByName(n).Clear();
        // The keys are in lower case because the lookup lowers the parameter's name. The materials
        // are one string in PostgreSQL's array notation, and they are the five materials of the
        // fixture.
        const QVariantMap valores{{QStringLiteral("codigo_empresa"), 10},
                                  {QStringLiteral("escopo_grupo"), QStringLiteral("R")},
                                  {QStringLiteral("data_inicial"), periodo.first},
                                  {QStringLiteral("data_final"), periodo.second},
                                  {QStringLiteral("enviar_inventario"), QStringLiteral("N")},
                                  {QStringLiteral("ultimo_processamento"), QStringLiteral("N")},
                                  {QStringLiteral("situacao"), QStringLiteral("T")},
                                  {QStringLiteral("contas_ciap"), 1},
                                  {QStringLiteral("codigo_material"), QStringLiteral("{1001,123456789,1003,1004,1005}")}};
        // The loop goes over the statement's own parameters, not over the map, so values the
        // statement does not ask for are passed over. A new parameter without an entry here stays
        // null in both forms compared, which weakens the comparison without failing it.
        for (const QString& n : q.ParamNames())
            if (valores.contains(n.toLower()))
                q.ParamByName(n).SetValue(valores.value(n.toLower()));
    };
    // Turns a result into one string per row, in the order the query returns them. The comparison
    // therefore covers the order and repetition of rows, not just their set.
    auto linhasDe = [&](const QString& texto, const std::pair<QDate, QDate>& periodo) {
        sql::Query q(*link);
        abre(q, texto, periodo);
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next()) {
            QStringList c;
            // A null gets a text of its own, since otherwise a null in one form and an empty
            // string in the other would look equal.
            for (int i = 0; i < q.FieldCount(); ++i)
                c << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
            r << c.join(u';');
        }
        return r;
    };
    for (const auto& l : leiautes)
        for (const auto& periodo : periodos) {
            // Names the profile and the period in a failure's output; with four profiles and three
            // periods the same assertions run twelve times over.
            SCOPED_TRACE((l.perfil.Codigo + QLatin1Char(' ') + periodo.first.toString(Qt::ISODate) + QLatin1Char(' ') +
                          periodo.second.toString(Qt::ISODate)).toStdString());
            // Each combination loads its month inside its own transaction, and the rollback at the
            // end of the loop takes the loaded rows away, so the next period does not find those
            // of the one before.
            link->StartTransaction();
            // The month's table is loaded first and block 0's small tables second; both must be
            // filled before a query is compared, as one form reads the small tables and the other
            // the month's.
            for (const QString& carga : {QStringLiteral("Q_CarregaMes"), QStringLiteral("Q_CarregaBloco0")}) {
                sql::Query q(*link);
                abre(q, l.perfil.TextoConsulta(carga), periodo);
                q.ExecSQL();
            }
            for (const QString& consulta : l.consultas) {
                SCOPED_TRACE(consulta.toStdString());
                const QString texto = l.perfil.TextoConsulta(consulta);
                // The second form is the same text with the three small tables' names replaced by
                // the month's table. This works only while the small tables keep the month's
                // column names: a column renamed in one of them would make the rewritten query
                // fail.
                QString doMes = texto;
                for (const char* tabela : {"efd_mes_itens", "efd_mes_documentos", "efd_mes_participantes"})
                    doMes.replace(QLatin1String("pg_temp.") + QLatin1String(tabela), QStringLiteral("pg_temp.efd_mes"));
                // Without this check, a query that names none of the small tables would be
                // compared with itself and pass without proving anything.
                ASSERT_NE(doMes, texto);
                EXPECT_EQ(linhasDe(texto, periodo), linhasDe(doMes, periodo));
            }
            link->Rollback();
        }
}

// The scenarios run one after another on the same fixture, and the rows of one remain for the next
// unless it removes them. Their order matters, and each puts back the settings that would disturb
// those after it.
TEST_F(Bloco0, OptionalLinesAndTheBlocksCount)
{
    {
        SCOPED_TRACE("CEST before the date it is in force from");
        // One day after the period starts, so the registration date of the code falls inside the
        // month but not at its beginning. P100 does have a CEST in the fixture ('17.001.00'), so
        // its absence from the line can only come from this date.
        exec(QStringLiteral("update torva.config_torva set inicio_vigencia_codigo_cest = '2024-01-02'"));
        const QByteArray arquivo = gera();
        // The last field, the CEST, is empty. The others show the formatting: 'CAFÉ TORRADO' loses
        // its accent, the bar code '789 1000 100' its blanks and the NCM '0901.21.00' its dots,
        // and the rate 18 is written 18,00. The genre 09 agrees with the first two digits of the
        // NCM, the material having no genre row.
        EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("0200")}).contains("|0200|P100|CAFE TORRADO|7891000100||KG|00|09012100|01|09||18,00||\r\n"));
    }
    {
        // A CT-e from Mato Grosso has no item lines: no line names its unit.
        SCOPED_TRACE("CT-e from Mato Grosso");
        // The first statement brings the CEST date back to the fixture's value after the scenario
        // above. The two CT-e differ in the city where the service starts, 9005 in Mato Grosso for
        // 7001 and 9001 for 7002, and each has a unit of its own, TON and SC, so a wrong line
        // would tell which of them caused it.
        exec(QStringLiteral(
            "update torva.config_torva set inicio_vigencia_codigo_cest = '2023-01-01';"
            "insert into torva_mat.unidade_medida values ('TON', 'TONELADA'), ('SC', 'SACO');"
            "insert into torva_fin.cidade (id_cidade, codigo, codigo_municipio_ibge, uf, descricao) values (9005, 5, 5103403, 'MT', 'CUIABÁ');"
            "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
            "  numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, gerarregistroitem) values"
            "  (7001, 10, 1, 1, 'A', '1', 31, '2024-01-20', '2024-01-20', 602, '57', 0),"
            "  (7002, 10, 1, 1, 'A', '1', 32, '2024-01-21', '2024-01-21', 602, '57', 0);"
            "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, descricao, quantidade, unidade_medida, cfop) values"
            "  (71, 7001, 'FRETE', 1, 'TON', 5353), (72, 7002, 'FRETE', 1, 'SC', 5353);"
            "insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (711, 7001, 10), (712, 7002, 10);"
            "insert into torva_fis.cte (sequencial_nota_saida, id_cidade_inicio_prestacao, situacao) values (711, 9005, 'A'), (712, 9001, 'A')"));
        const QByteArray arquivo = gera();
        EXPECT_FALSE(linhasDe(arquivo, {QStringLiteral("0190")}).contains("|0190|TON|"));
        EXPECT_FALSE(linhasDe(arquivo, {QStringLiteral("0190")}).contains("|0190|SC|"));
        // Only the CT-e rows and the extra city go; notes 7001 and 7002 and their output notes
        // stay and are part of the next scenario's file.
        exec(QStringLiteral("delete from torva_fis.cte; delete from torva_fin.cidade where id_cidade = 9005"));
    }
    {
        // A transport entry of D197 without material: its NCM marker is its description. Of its
        // two items D197 names the one with a rate differential under a code; the other, and its
        // unit, no line names.
        SCOPED_TRACE("D197 transport entry");
        // The company's flag turns the register on. Item 73 has the differential set, with base
        // 100, rate 6, value 6 and an adjustment code; item 74 has neither differential nor code.
        // They use different units, UN and SV, so the file shows separately whether the second
        // item and its unit were left out.
        exec(QStringLiteral(
            "update torva_fis.empresa set gerar_registro_d197 = 1 where codigo_empresa = 10;"
            "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,"
            "  numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo, gerarregistroitem) values"
            "  (7003, 10, 0, 0, 'A', '1', 33, '2024-01-22', '2024-01-22', 607, '57', 0);"
            "insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, quantidade, unidade_medida, cfop,"
            "  diferencial_aliquota_icms, base_calculo_icms_diferencial, aliquota_icms_diferencial, valor_icms_diferencial, cod_ajuste_difal)"
            "  values (73, 7003, 'P500', 'FRETE DE CAFÉ', 1, 'UN', 1353, 1, 100, 6, 6, 'SP10090721'),"
            "         (74, 7003, 'P501', 'PEDÁGIO', 1, 'SV', 1353, 0, 0, 0, 0, null);"
            "insert into torva_mat.unidade_medida values ('SV', 'SERVIÇO');"
            "insert into torva_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) values (9000003, 7003, 'DIFAL')"));
        const QByteArray arquivo = gera();
        // The marker is shorter than an NCM: the file shows the item to be mended.
        EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("0200")}).contains("|0200|P500|FRETE DE CAFE|||UN|04|FRETEDE||||||\r\n"));
        // This is the line that justifies declaring P500 in 0200: the adjustment names the item.
        // The two checks after it are the other half, P501 and SV being named nowhere and so not
        // declared.
        EXPECT_TRUE(arquivo.contains("|D197|SP10090721||P500|"));
        EXPECT_FALSE(linhasDe(arquivo, {QStringLiteral("0200")}).contains("|0200|P501|"));
        EXPECT_FALSE(linhasDe(arquivo, {QStringLiteral("0190")}).contains("|0190|SV|"));
        // An empty list means that the check of references against the layout's definition found
        // nothing to report. It complements the literal checks above, which look only at the
        // registers they name.
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
        // torva_fis.empresa is not in LIMPA_BLOCO0, so without this the flag would stay on for
        // company 10 in later tests.
        exec(QStringLiteral("update torva_fis.empresa set gerar_registro_d197 = 0 where codigo_empresa = 10"));
    }
    {
        // Company 20: another activity and no documents: 0000, 0001, 0005, 0100 and 0990.
        SCOPED_TRACE("no 0002");
        // Assessment 200 instead of 100, with no keys added, so the participants' step runs as the
        // profile defines it.
        InteracaoRegistrada i;
        const QByteArray arquivo = gera(i, {}, 200);
        // The count in 0990 includes the line itself: 0000, 0001, 0005, 0100 and 0990 make 5. As
        // 0002 is among the codes asked for, its absence from the expected bytes is checked too.
        // The name of the district keeps its accent, byte CD in Latin-1, whereas the item
        // descriptions of 0200 are written without theirs.
        EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0002"), QStringLiteral("0005"), QStringLiteral("0990")}),
                  QByteArray("|0005|BETA ALIMENTOS|04538132|RUA FUNCHAL|200||VILA OL\xCDMPIA|11987654321|1130304040|beta@beta.com.br|\r\n"
                             "|0990|5|\r\n"));
        // The totals of block 9 must agree with the block: a register that is not written gets no
        // 9900 line, not one with a count of zero.
        EXPECT_FALSE(arquivo.contains("|9900|0002|"));
        EXPECT_TRUE(arquivo.contains("|9900|0005|1|"));
        confere(arquivo, kRegistrosBloco0);
    }
}

// Block 0 declares what the lines name: an item sold only on an NFC-e (which has no C170) and a
// CT-e's service item (a transport document has no item lines) are no 0200 items, the CT-e's
// nature no 0400 nature; the accounts C170, D100 and D500 name are 0500 accounts, though the
// month has no CIAP entry, one line per classification (the company's own chart first); an
// account only a cancelled invoice names is none, nor the inventory's while block H is empty;
// nor is a unit that only the cancelled invoice's item or the NFC-e's item carries.
TEST_F(Bloco0, DeclaresWhatTheLinesNameAndOnlyThat)
{
    exec(QStringLiteral(R"(
        delete from torva_fis.conta_corrente_ciap;
        insert into torva_mat.unidade_medida values ('FD', 'FARDO'), ('GF', 'GARRAFA');
        insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values (5353, 'PRESTAÇÃO DE SERVIÇO DE TRANSPORTE');
        insert into torva_ven.produto (sequencial_produto, codigo_produto, codigo_material, principal, descricao, codigo_unidade_medida)
          values (6, 'P600', null, 0, 'ÁGUA DO CUPOM', 'UN'), (7, 'P700', null, 0, 'SERVIÇO DE TRANSPORTE', 'UN'),
                 (8, 'P710', null, 0, 'TELEFONIA', 'UN');
        insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, situacao, serie,
            numero_documento, data_emissao, data_saida_entrada, id_entidade_dest, modelo) values
          (6007, 10, 1, 1, 'A', '1', 27, '2024-01-16', '2024-01-16', 606, '65'),
          (7010, 10, 1, 0, 'A', '1', 40, '2024-01-17', '2024-01-17', 602, '57'),
          (7011, 10, 0, 1, 'A', '1', 41, '2024-01-18', '2024-01-18', 607, '22');
        insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, quantidade, unidade_medida,
                                         cfop, cod_cta_item) values
          (14, 6007, 'P600', 'AGUA', 1, 'UN', 5102, '4.1.02'),
          (15, 7010, 'P700', 'FRETE', 1, 'UN', 5353, '4.1.03'),
          (16, 7011, 'P710', 'TELEFONE', 1, 'UN', 1303, '4.2.03');
        update torva_nfe.item_nota set cod_cta_item = '1.1.3.03' where id_item_nota = 7;
        update torva_nfe.item_nota set cod_cta_item = '9.9.9', unidade_medida = 'FD' where id_item_nota = 6;
        update torva_nfe.item_nota set unidade_medida = 'GF' where id_item_nota = 14;
        insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa) values (7010, 7010, 10);
        insert into torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, classificacao, grupo_contas, ativa,
                                              codigo_empresa, data_criacao, possui_filhos, nivel) values
          (9101, '00101', 'Estoque de mercadorias', '1.1.3.03', '01', 1, 10, '2020-01-02', 0, 4),
          (9102, '00102', 'Receita de mercadorias', '4.1.02', '04', 1, 10, '2020-01-02', 0, 3),
          (9103, '00103', 'Receita de transporte', '4.1.03', '04', 1, 10, '2020-01-02', 0, 3),
          (9104, '00104', 'Comunicação', '4.2.03', '04', 1, 10, '2020-01-02', 0, 3),
          (9105, '00105', 'Estoque de outra empresa', '4.2.03', '04', 1, 11, '2020-01-02', 0, 3),
          (9106, '00106', 'Estoque inventariado', '1.1.3.01', '01', 1, 10, '2020-01-02', 0, 4),
          (9107, '00107', 'Cancelada', '9.9.9', '04', 1, 10, '2020-01-02', 0, 3);
    )"));
    InteracaoRegistrada i;
    efd::Entradas e = entradas(100, QStringLiteral("efd-declaradas.txt"));
    e.GeraBlocoH = true;
    e.ContaContabil = 9106;
    efd::Executa(efd::PerfilEFD018(), e, i);
    const QByteArray arquivo = le(e.CaminhoArquivo);
    // The three declaring registers together, also used as the failure message of the checks
    // below, so that a failure shows what was declared in place of what was expected.
    const QByteArray declarados = linhasDe(arquivo, {QStringLiteral("0200"), QStringLiteral("0400"), QStringLiteral("0500")});
    EXPECT_FALSE(declarados.contains("|0200|P600|")) << declarados.toStdString();
    EXPECT_FALSE(declarados.contains("|0200|P700|")) << declarados.toStdString();
    EXPECT_FALSE(declarados.contains("|0400|5353|")) << declarados.toStdString();
    // The counterpart to the absences: P400 is sold on the NFC-e 6005 too, but it is also on notes
    // of model 55 and must stay. It also guards against an empty filter result, with which the
    // EXPECT_FALSE checks would pass by themselves.
    EXPECT_TRUE(declarados.contains("|0200|P400|")) << declarados.toStdString();
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0500")}),
              QByteArray("|0500|02012020|01|A|4|1.1.3.03|Estoque de mercadorias|\r\n"
                         "|0500|02012020|04|A|3|4.1.03|Receita de transporte|\r\n"
                         "|0500|02012020|04|A|3|4.2.03|Comunicacao|\r\n"));
    // This and the next two checks prove that the accounts declared above are really named by a
    // line; otherwise the 0500 list could be right while the registers that should use it had lost
    // the account.
    EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("C170")}).contains("|1.1.3.03|0,00|\r\n")) << "C170's account";
    EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("D100")}).contains("|4.1.03|")) << "D100's account";
    EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("D500")}).contains("|4.2.03|")) << "D500's account";
    const QByteArray unidades = linhasDe(arquivo, {QStringLiteral("0190")});
    // FD is only on the cancelled note's item and GF only on the NFC-e's. Both have a row in
    // torva_mat.unidade_medida, so a missing unit row cannot be what keeps them out.
    EXPECT_FALSE(unidades.contains("|0190|FD|") || unidades.contains("|0190|GF|")) << unidades.toStdString();
    EXPECT_EQ(efdteste::ConfereReferencias(arquivo, leiaute316()), QStringList());
}

// The registration rule row by row: (type, origin, configuration, row IE and state, entity) ->
// (the registration chosen, whether the entity lands in key 7). 601 SP valid, 602 SP invalid,
// 603 PE '032141840' valid, 610 PE invalid, 699 no entity.
TEST_F(Bloco0, RegistrationRuleByItsCases)
{
    // One row per path of the rule. The fields are plain text so that the SQL and the calls can
    // take them directly; the expected result is the last two fields, and both are checked for
    // every row, since a right registration with a wrong key 7 would still spoil the report.
    struct Caso {
        const char* nome;
        // Spliced unquoted into the update, so "null" here is the SQL null and not a word; the
        // first two rows show that null and 0 both leave the registration unchecked, even '123'.
        const char* configuracao;
        const char* tipo;
        const char* origem;
        const char* ie;
        const char* uf;
        // Entity as text. 699 has no row in the fixture, while an empty string stands for a row
        // that names no entity: both give an empty registration, but only 699 is noted in key 7,
        // as the other has no number to note.
        const char* entidade;
        // With the check on, an invalid registration gives way to the entity's digits even when
        // those are invalid as well: 999 for entity 602 becomes 123456, from '123.456', and 602 is
        // noted. In PE being valid is not enough: 123456797 for entity 603 gives way to 032141840,
        // the entity's own, and nothing is noted.
        const char* escolhida;
        bool chave7;
    } casos[] = {
        {"configuration empty", "null", "J", "DE", "123", "SP", "602", "123", false},
        {"configuration 0", "0", "J", "DE", "123", "SP", "602", "123", false},
        {"natural person", "1", "F", "DE", "123", "SP", "604", "123", false},
        {"legal person of origin FE", "1", "J", "FE", "123", "SP", "602", "123", false},
        {"valid outside PE", "1", "J", "DE", "110042490114", "SP", "602", "110042490114", false},
        {"invalid, entity valid", "1", "J", "DE", "999", "SP", "601", "110042490114", false},
        {"invalid, entity invalid", "1", "J", "DE", "999", "SP", "602", "123456", true},
        {"PE equal to the entity", "1", "J", "DE", "032141840", "PE", "603", "032141840", false},
        {"PE differs, entity valid", "1", "J", "DE", "123456797", "PE", "603", "032141840", false},
        {"PE differs, entity invalid", "1", "J", "DE", "123456797", "PE", "610", "123456700", true},
        {"invalid, no entity found", "1", "J", "DE", "999", "SP", "699", "", true},
        {"invalid, a row without entity", "1", "J", "DE", "999", "SP", "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The keys are emptied for each case, or the entity noted by an earlier one would show up
        // in the query at the end of the loop. The setting is written before the run object is
        // built, so that the object cannot have seen the previous case's value.
        exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = %1; delete from torva.clausula_in")
                 .arg(QLatin1String(c.configuracao)));
        const efd::Perfil p = efd::PerfilEFD018();
        efd::Entradas e = entradas(100);
        // No run is started here, so the connection is put into the inputs by hand; it is the
        // fixture's own, the one through which the setting was just written and the keys are read
        // back.
        e.Banco = link.get();
        InteracaoRegistrada i;
        efd::Execucao x(p, e, i);
        // The arguments are not in the order of the table's fields: registration and state come
        // first, then type, entity and origin. They are all strings, so swapping two would compile
        // and only show as a wrong result.
        EXPECT_EQ(efd::EscolheInscricaoEstadual(x, QLatin1String(c.ie), QLatin1String(c.uf), QLatin1String(c.tipo),
                                                QLatin1String(c.entidade), QLatin1String(c.origem)),
                  QLatin1String(c.escolhida));
        // The noted entity must reach torva.clausula_in before the query below can see it; without
        // this call the cases that expect key 7 would find no row.
        x.ListaIn.Grava();
        // The row is compared as its columns joined by a semicolon, for example "I;602". An empty
        // list is expected where the entity must not be noted, so an extra row fails as much as a
        // missing one.
        EXPECT_EQ(linhas(QStringLiteral("select caracter, numero from torva.clausula_in where chave = 7")),
                  c.chave7 ? QStringList{QStringLiteral("I;") + QLatin1String(c.entidade)} : QStringList());
    }
}

// The same rule over the run's 0015 and 0150 rows, with the check on.
TEST_F(Bloco0, CheckedRegistrationsOfTheRunAndTheInvalidEntities)
{
    // The fixture has the check off, so it is turned on here before the run. Of its registrations
    // this affects the PE substitute's '1234567-97', which gives way to entity 603's, and those of
    // 602 and 606, which end up in key 7.
    exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = 1"));
    InteracaoRegistrada i;
    // The question comes up because of the entities in key 7; answering No lets the run finish
    // without a report, which is tested separately below.
    i.resposta = ui::mrNo;
    const QByteArray arquivo = gera(i);
    // PE: the substitute's registration is valid but not the entity's: the entity's is written.
    EXPECT_EQ(linhasDe(arquivo, {QStringLiteral("0015")}), QByteArray("|0015|PE|032141840|\r\n|0015|RJ|81265046|\r\n"));
    // 602 invalid like its entity; 606 exempt: its blank registration fails the check too.
    EXPECT_EQ(linhas(QStringLiteral("select numero from torva.clausula_in where chave = 7 order by numero")),
              (QStringList{QStringLiteral("602"), QStringLiteral("606")}));
    // 602 keeps its own digits, 123456, although they fail the check: the rule reports an invalid
    // registration and does not blank it when the entity has one. The country 1058 is written with
    // five digits.
    EXPECT_TRUE(linhasDe(arquivo, {QStringLiteral("0150")}).contains("|0150|602|CLIENTE INV\xC1LIDO LTDA|01058|11444777000161||123456|"));
    // The order counts: the question about the inconsistencies is asked first and the closing
    // message comes after the answer.
    EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
    confere(arquivo, kRegistrosBloco0);
}

// The report of a run with one row in each of its sections.
constexpr const char* INCONSISTENCIAS = R"(
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, efd_registro0200) values (1, 1);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa,
                                        id_nota_fiscal, nota_entrada, serie, data_emissao, data_entrada) values
      (802, 1, 11, 4321, '12', '1', '2024-01-05', '2024-01-05');
    insert into torva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, serie, nota_saida, id_cupom,
                                      sequencial_categoria_pedido, data_emissao) values
      (701, 10, 'ECF9', 21, null, null, '2024-01-10'), (702, 10, '1', 31, 1, 5, '2024-01-20');
    insert into torva_pdv.cupom (id_cupom, sequencial_pdv, situacao, tipo_emissao_nfce, data_emissao, codigo_empresa) values
      (1, 1, 'A', 0, '2024-01-31 18:00', 10);
    insert into torva_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) values (1, 1, 50);
    insert into torva_pdv.cartao_tarifa (id_cartao_tarifa, tipo_credito_debito, id_cartao_operadora) values (1, 'C', 1);
    insert into torva_pdv.cartao_operadora (id_cartao_operadora, id_entidade) values (1, 609);
    insert into torva_pdv.categoria_pedido (sequencial_categoria_pedido, cnpj_intermediador) values (5, '99.999.999/0001-91');
    update torva_fis.empresa set gerar_registro_1601 = 1 where codigo_empresa = 10;
    insert into torva_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico_bancario) values (10, 50);
    insert into torva_fin.especie_movimento (codigo_especie_movimento, tipo) values (1, 'C');
    insert into torva_fin.agencia (sequencial_agencia, cnpj, codigo_agencia, nome) values
      (32, null, '0032', 'AGÊNCIA SEM CNPJ'), (33, '11.111.111/1111-11', '0033', 'AGÊNCIA CNPJ INVÁLIDO');
    insert into torva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia) values (1, 32), (2, 33);
    insert into torva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_empresa,
        codigo_especie_movimento, codigo_historico, origem, data, valor) values
      (1, 1, 10, 1, 50, 'R', '2024-01-15', 10), (2, 2, 10, 1, 50, 'R', '2024-01-16', 20), (3, 2, 10, 1, 50, 'R', '2024-01-17', 30);
    update torva.config_torva set validar_inscricao_estadual = 1;
)";

// Answers the question and lays out what it is shown, as a PDF read back as text and a picture
// of the preview in the build folder.
class InteracaoRelatorio : public InteracaoRegistrada {
public:
    // Called by the run when the answer is Yes, with a report that is ready to be laid out. The
    // text and the page count are copied into the fields because the test reads them after the run
    // has ended.
    void MostraRelatorio(report::Report& r) override
    {
        ++mostrados;
        const QString pdf = QStringLiteral(EFD_BUILD_DIR "/efd-inconsistencias.pdf");
        r.SavePdf(pdf);
        QProcess p;
        // Needs the pdftotext program on the path; -layout keeps the cells of a row on one text
        // line, which the expected rows rely on, and the final "-" sends the text to standard
        // output. If the program cannot be started the text stays empty and the comparison fails.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                              QStringLiteral("-")});
        // The output is read only once the process has ended, since reading earlier could give a
        // part of the text.
        p.waitForFinished();
        texto = QString::fromUtf8(p.readAllStandardOutput());
        paginas = int(r.Prepared()->PageCount());
        TF_Preview preview;
        preview.Bind(r);
        preview.resize(1000, 800);
        preview.show();
        // Lets the pending layout and paint events of the newly shown preview run, so that the
        // picture is taken of a drawn window. The picture is for looking at; no assertion uses it.
        QApplication::processEvents();
        preview.grab().save(QStringLiteral(EFD_BUILD_DIR "/efd-inconsistencias.png"));
    }
    // Counts the calls, so that a test can tell a report shown once from one not shown or shown
    // twice.
    int mostrados = 0;
    int paginas = 0;
    QString texto;
};

TEST_F(Bloco0, InconsistencyReportAskedShownAndCounted)
{
    exec(QString::fromUtf8(INCONSISTENCIAS));
    // These keys feed the sections that the run's own data would not fill: 8 names material 1005
    // and 9 the description PECA, both for the NCM section; 12 names output note 701 and 16 entry
    // note 802. The repeated 802 is there to show that the report lists a note once. The sections
    // on agencies, intermediaries and registrations get their rows from the tables and from the
    // run itself.
    const QString chaves = QStringLiteral(
        "insert into torva.clausula_in (chave, caracter, numero) values (8, 'I', 1005);"
        "insert into torva.clausula_in (chave, caracter) values (9, 'PECA');"
        "insert into torva.clausula_in (chave, numero) values (12, 701), (16, 802), (16, 802)");
    {
        SCOPED_TRACE("Yes");
        InteracaoRelatorio i;
        i.resposta = ui::mrYes;
        gera(i, chaves);
        EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
        // Stops the test here if no report was shown, as the page count and the text below would
        // be just the initial values.
        ASSERT_EQ(i.mostrados, 1);
        EXPECT_EQ(i.paginas, 1);
        // Blank lines are dropped and runs of blanks shortened to one, so the comparison rests on
        // the content and its order, not on the column widths that pdftotext happens to produce.
        QStringList l;
        for (const QString& x : i.texto.split(u'\n'))
            if (!x.trimmed().isEmpty())
                l << x.simplified();
        // Each section once, with its headings, its rows and its count; sections by title.
        const QStringList esperado{
            QStringLiteral("Agência do Intermediador com CNPJ inválido"),
            QStringLiteral("Código Nome CNPJ"),
            QStringLiteral("0033 AGÊNCIA CNPJ INVÁLIDO 11.111.111/1111-11"),
            QStringLiteral("Numero de inconsistências encontradas: 1"),
            QStringLiteral("Agência do Intermediador sem Cadastro de CNPJ"),
            QStringLiteral("Código Nome"),
            QStringLiteral("0032 AGÊNCIA SEM CNPJ"),
            QStringLiteral("Numero de inconsistências encontradas: 1"),
            QStringLiteral("CNPJ do Intermediador sem Cadastro de Entidade"),
            QStringLiteral("Cupom CNPJ Categoria Saída"),
            QStringLiteral("1 99.999.999/0001-91 5"),
            QStringLiteral("Numero de inconsistências encontradas: 1"),
            QStringLiteral("Inconsistências Inscrição Estadual"),
            QStringLiteral("Código Nome Inscrição UF"),
            QStringLiteral("602 CLIENTE INVÁLIDO LTDA 123.456 SP"),
            QStringLiteral("606 CLIENTE ISENTO LTDA isento SP"),
            QStringLiteral("Numero de inconsistências encontradas: 2"),
            QStringLiteral("Inconsistências NCM"),
            QStringLiteral("Código Nome"),
            QStringLiteral("1005 MATERIAL DA LISTA"),
            QStringLiteral("123456789 PECA"),
            QStringLiteral("Numero de inconsistências encontradas: 2"),
            QStringLiteral("Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste"),
            QStringLiteral("Nota Entrada Serie Nota Categoria Entrada"),
            QStringLiteral("12 1 1"),
            // Listed twice in its key, one note.
            QStringLiteral("Numero de inconsistências encontradas: 1"),
            QStringLiteral("Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF"),
            QStringLiteral("Número Nota Saída Serie Nota"),
            QStringLiteral("21 ECF9"),
            QStringLiteral("Numero de inconsistências encontradas: 1"),
        };
        // The full list is compared, so an extra section, a wrong count or another order fails
        // too. Agency 33 has two bank movements, 2 and 3, and yet appears once with a count of 1;
        // entity 606, which is exempt, stands beside 602 in the section on registrations.
        EXPECT_EQ(l, esperado);
    }
    {
        // The same data and keys as above, so only the answer differs: the question still comes,
        // the file is still finished, and the report is not laid out at all.
        SCOPED_TRACE("No");
        InteracaoRelatorio i;
        i.resposta = ui::mrNo;
        gera(i, chaves);
        EXPECT_EQ(i.mensagens, (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
        EXPECT_EQ(i.mostrados, 0);
    }
    {
        SCOPED_TRACE("nothing to report");
        // Emptying the fixture takes away the configuration row and the entities, and gera gets no
        // keys, so no section has a row. The question itself must then be skipped, which is why
        // the closing message is the only one expected.
        exec(QString::fromUtf8(LIMPA_BLOCO0));
        InteracaoRelatorio i;
        gera(i);
        EXPECT_EQ(i.mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        EXPECT_EQ(i.mostrados, 0);
    }
}

// The window's run: Yes opens the preview owned by the window, released when it closes.
TEST_F(Bloco0, WindowShowsTheReportInAPreviewItOwns)
{
    // With the check on, 602 and 606 are enough to make the run ask; the larger set of
    // inconsistencies is not needed, as only the preview's ownership and lifetime are tested here.
    exec(QStringLiteral("update torva.config_torva set validar_inscricao_estadual = 1"));
    ui::DialogScript dialogos;
    // The answer and the modal handler are registered before the click, because the click carries
    // the run through the question and the preview before it returns.
    dialogos.Answer(ui::mrYes);
    // A QPointer turns null by itself when its object is destroyed, so it can be tested afterwards
    // where a plain pointer would dangle.
    QPointer<ui::Form> preview;
    QWidget* dono = nullptr;
    // Runs while the preview is open. The parent is noted here because the form no longer exists
    // by the time it is compared, and setting a modal result closes the preview so that the run
    // can go on.
    dialogos.OnModal([&](ui::Form& f) {
        preview = &f;
        dono = f.parentWidget();
        EXPECT_NE(dynamic_cast<TF_Preview*>(&f), nullptr);
        f.SetModalResult(ui::mrCancel);
    });
    TF_ExportacaoEFD316 w(nullptr, 10, 100, 0, QDate(2024, 1, 1), QDate(2024, 1, 31), caminho(QStringLiteral("janela.txt")), {});
    // Called directly, as the window is not put on the screen in this test and its show handler
    // would otherwise not have run before the button is clicked.
    w.FormShow();
    w.B_Imprime->Click();
    EXPECT_TRUE(w.ArquivoGravado);
    EXPECT_EQ(dialogos.Messages(), (QStringList{efd::kPerguntaInconsistencias, QStringLiteral("Processamento Concluído!")}));
    EXPECT_EQ(dono, &w);
    // The owner window still exists at this point, so the preview was released on closing and not
    // merely destroyed together with its parent.
    EXPECT_TRUE(preview.isNull()) << "released";
}

}  // namespace
