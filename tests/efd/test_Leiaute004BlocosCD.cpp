// Blocks C and D of layouts 004, 003 and 002: the block gates, the invoices with their children,
// the utility bills, the transport and communication documents, each fixture exported by the
// three profiles on January of each one's year.
#include "ConferenciaBlocoE.h"
#include "ConferenciaPerfil.h"
#include "MesLeiaute.h"

#include "layouts/Leiaute004.h"

#include <QRegularExpression>

namespace {

struct Leiaute {
    const char* nome;
    efd::Perfil (*perfil)();
    int ano;
};

const Leiaute kLeiautes[] = {{"004", &efd::PerfilEFD004, 2011}, {"003", &efd::PerfilEFD003, 2010}, {"002", &efd::PerfilEFD002, 2009}};

// Participants, items and categories of the documents of every year: a supplier and a client
// (SP), two materials sold by unit, the categories of model-01 entries, model-55 exits, utility
// bills (06), communication bills (22) and freight (07, 08), each with its book and register
// switches.
constexpr const char* CADASTRO_CD = R"(
    delete from torva.config_torva;
    insert into torva.config_torva (validar_inscricao_estadual) values (0);
    insert into torva_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj, rg_inscricao, tipo_entidade, uf, cep, endereco,
                                    numero, bairro) values
      (801, 81, 'FORNECEDOR LTDA', '66.666.666/0001-91', '110.111.222.333', 'J', 'SP', '01310-100', 'RUA DO FORNECEDOR', '1',
       'CENTRO'),
      (802, 82, 'CLIENTE LTDA', '55.555.555/0001-91', 'ISENTO', 'J', 'SP', '13010-000', 'RUA DO CLIENTE', '1', 'CENTRO');
    insert into torva_fin.cliente (codigo_cliente, id_entidade, razao_social, uf) values (8802, 802, 'CLIENTE LTDA', 'SP');
    insert into torva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, uf) values (8801, 801, 'FORNECEDOR LTDA', 'SP');
    insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values
      (9111, '01', 'NOTA FISCAL 1/1A'), (9155, '55', 'NF-E'), (9106, '06', 'ENERGIA'), (9122, '22', 'TELECOMUNICACAO'),
      (9107, '07', 'TRANSPORTE'), (9108, '08', 'CTRC');
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd,
        efd_registro0150, efd_registro0190, efd_registro0200, efd_registro0450, efd_registroc100, efd_registroc110,
        efd_registroc140, efd_registroc141, efd_registroc170, efd_registroc190, efd_registroc500, efd_registroc590,
        efd_registrod500, efd_registrod590) values
      (911, 1, 9111, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0),
      (914, 1, 9106, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0),
      (915, 1, 9122, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd,
        efd_registro0150, efd_registroc176) values (921, 1, 9155, 1, 1);
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd,
        efd_registro0150, efd_registro0190, efd_registro0200, efd_registroc100, efd_registroc170, efd_registroc190,
        efd_registrod100, efd_registrod110, efd_registrod120, efd_registrod130, efd_registrod160, efd_registrod162,
        efd_registrod190) values
      (912, 1, 9155, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0),
      (916, 1, 9107, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1),
      (917, 1, 9108, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1);
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, efd_registro0190, efd_registro0200,
        efd_registro0460, efd_registroc300, efd_registroc310, efd_registroc320, efd_registroc321, efd_registroc350,
        efd_registroc370, efd_registroc390) values
      (918, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0), (919, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1);
    insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values (9102, '2D', 'CUPOM FISCAL');
    insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd, efd_registro0190,
        efd_registro0200, efd_registroc400) values (920, 1, 9102, 1, 1, 1);
    insert into torva_fin.pdv (sequencial_pdv, serie_nota, modelo, numero_serie, codigo_pdv, id_modelo_documento_efd) values
      (9701, 'ECF1', 'MP-20 FI', 'BE0123456789', 1, 9102), (9702, 'ECF2', 'MP-20 FI', 'BE0123456790', 2, null);
    insert into torva_fis.tipo_totalizador_ecf (id_tipo_totalizador_ecf, codigo_totalizador, descricao, possui_carga_tributaria) values
      (9801, '01T1800', 'TRIBUTADO 18%', 1), (9802, 'F1', 'SUBSTITUICAO', 0), (9803, '01T1800', 'TRIBUTADO 18% B', 1);
    insert into torva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'UNIDADE') on conflict do nothing;
    insert into torva_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida) values
      (3201, 'PARAFUSO', 'M', 'UN'), (3202, 'PORCA', 'M', 'UN');
    insert into torva_fin.especie_titulo (especie, descricao) values ('DUP', 'DUPLICATA');
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (5102, 'VENDA DE MERCADORIA'), (1102, 'COMPRA PARA COMERCIALIZACAO') on conflict do nothing;
    update torva_mat.categoria_nota_entrada set efd_registro0400 = 1 where sequencial_categoria_entrada = 911;
    update torva_ven.categoria_pedido set efd_registro0400 = 1 where sequencial_categoria_pedido = 912;
)";

// The invoices of January of a year, their ids ending in its two digits: a model-01 entry of a
// third party with its text, two items and two titles (the second due first); an own model-55
// exit with two items of one CST, CFOP and rate; a cancelled exit; a voided number; an entry of
// both materials under tax substitution (the last one of each item for 002's C176).
QString notasDoAno(int ano)
{
    const QString a = QString::number(ano % 100).rightJustified(2, u'0');
    return QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, valor_desconto,
        forma_pagamento, modalidade_frete, valor_frete, despesas_acessorias, base_calculo_icms, valor_icms,
        base_calculo_icms_st, valor_icms_st, valor_pis, valor_cofins, inf_complementares, informacoes_adicionais_fisco,
        id_entidade_dest, situacao) values
      (81%1, 10, 0, 1, 'M', 911, '1', 101, null, '%2-01-05', '%2-01-06', 150, 150, 0, 1, 0, 0, 0, 150, 18, 0, 0, 0, 0,
       'PEDIDO Nº 12', 'FISCO: ENTRADA', 801, null),
      (82%1, 10, 1, 0, 'M', 912, ' 1 ', 201, '35110111222333000181550010000002011000000010', '%2-01-10', '%2-01-10', 200, 200, 0,
       0, 9, 0, 0, 200, 36, 0, 0, 0, 0, null, null, 802, null),
      (83%1, 10, 1, 0, 'M', 912, '1', 202, null, '%2-01-11', '%2-01-11', 50, 50, 0, 0, 9, 0, 0, 50, 9, 0, 0, 0, 0,
       null, null, 802, 'C'),
      (87%1, 10, 0, 1, 'M', 921, '2', 901, null, '%2-01-02', '%2-01-03', 70, 50, 0, 1, 0, 0, 0, 0, 0, 60, 10.8, 0, 0,
       null, null, 801, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms,
        base_calculo_st, aliquota_icms_st, valor_icms_st, cst_ipi, base_calculo_ipi, aliquota_ipi, valor_ipi, cst_pis,
        base_calculo_pis, aliquota_pis, valor_pis, cst_cofins, base_calculo_cofins, aliquota_cofins, valor_cofins) values
      (811%1, 81%1, 'A1', 3201, 'PARAFUSO 1/4', 2, 'UN', 100, 0, 0, 1102, 100, 12, 12, 0, 0, 0, 3, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0),
      (812%1, 81%1, 'A2', 3202, 'PORCA 1/4', 1.5, 'UN', 50, 0, 0, 1102, 50, 12, 6, 0, 0, 0, 3, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0),
      (821%1, 82%1, 'A1', 3201, 'PARAFUSO', 10, 'UN', 100, 0, 0, 5102, 100, 18, 18, 0, 0, 0, 53, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
      (822%1, 82%1, 'A2', 3202, 'PORCA', 10, 'UN', 100, 0, 0, 5102, 100, 18, 18, 0, 0, 0, 53, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
      (831%1, 83%1, 'A1', 3201, 'PARAFUSO', 5, 'UN', 50, 0, 0, 5102, 50, 18, 9, 0, 0, 0, 53, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0),
      (871%1, 87%1, 'A1', 3201, 'PARAFUSO', 4, 'UN', 40, 0, 60, 1403, 0, 0, 0, 48, 18, 8.64, 3, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0),
      (872%1, 87%1, 'A2', 3202, 'PORCA', 2, 'UN', 10, 0, 60, 1403, 0, 0, 0, 12, 18, 2.16, 3, 0, 0, 0, 70, 0, 0, 0, 70, 0, 0, 0);
    update torva_nfe.item_nota set valor_unitario = total_item / quantidade where id_item_nota in (871%1, 872%1);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
        id_nota_fiscal, nota_entrada, serie, data_livro, data_emissao, data_entrada, valor_total) values
      (861%1, 911, 10, 8801, 81%1, '101', '1', '%2-01-06', '%2-01-05', '%2-01-06', 150);
    insert into torva_mat.vencimentos_nota (sequencial_nota_entrada, data_vencimento, valor) values
      (861%1, '%2-02-10', 75), (861%1, '%2-02-05', 75);
    insert into torva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, numero_titulo, valor, data_vencimento,
        especie) values
      (871%1, 861%1, '101-1', 75, '%2-02-10', 'DUP'), (872%1, 861%1, '101-2', 75, '%2-02-05', 'DUP');
    insert into torva_mat.inutilizacao_nfe (codigo_empresa, data_criacao, numero_inicial, numero_final, serie, indicador_operacao)
      values (10, '%2-01-15', 203, 203, '1', 1);
)").arg(a).arg(ano);
}

// The utility, communication and transport documents of January of a year: an energy bill
// without items (its ICMS row), a cancelled one, a communication bill with one item, a freight
// exit of model 07 without service items (its freight row and ICMS row), a cancelled freight
// exit and a voided CT-e number.
QString contasDoAno(int ano)
{
    const QString a = QString::number(ano % 100).rightJustified(2, u'0');
    return QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, data_emissao, data_saida_entrada, valor_total, valor_desconto, despesas_acessorias,
        base_calculo_icms, valor_icms, valor_pis, valor_cofins, id_entidade_dest, situacao) values
      (84%1, 10, 0, 1, 'M', 914, 'U', 301, '%2-01-03', '%2-01-04', 80, 0, 0, 80, 9.6, 0, 0, 801, null),
      (85%1, 10, 0, 1, 'M', 914, 'U', 302, '%2-01-03', '%2-01-04', 10, 0, 0, 10, 1.2, 0, 0, 801, 'C'),
      (86%1, 10, 0, 1, 'M', 915, 'T', 501, '%2-01-07', '%2-01-08', 60, 0, 0, 60, 15, 0, 0, 801, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms,
        base_calculo_st, valor_icms_st) values
      (861%1, 86%1, 'A1', 3201, 'SERVICO', 1, 'UN', 60, 0, 0, 1303, 60, 25, 15, null, null);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
        id_nota_fiscal, nota_entrada, serie, data_livro, data_emissao, data_entrada, valor_total) values
      (864%1, 914, 10, 8801, 84%1, '301', 'U', '%2-01-04', '%2-01-03', '%2-01-04', 80);
    insert into torva_mat.tributacao_entrada (sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao,
        codigo_natureza_operacao, base_calculo, imposto_creditado, aliquota) values (864%1, 1, 1, 1253, 80, 9.6, 12);
    insert into torva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, codigo_cliente, sequencial_categoria_pedido,
        situacao, serie, nota_saida, data_emissao, data_saida, valor_total, desconto_valor) values
      (881%1, 10, 8802, 916, null, 'F', '401', '%2-01-20', '%2-01-21', 120, 0),
      (882%1, 10, 8802, 916, 'C', 'F', '402', '%2-01-20', '%2-01-21', 30, 0);
    insert into torva_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, codigo_tipo_tributacao,
        codigo_natureza_operacao, base_calculo, imposto_debitado, aliquota) values (881%1, 1, 1, 5353, 120, 14.4, 12);
    insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida_frete, numero_ctrc, serie, data_emissao,
        id_cidade_coleta, id_cidade_entrega, placa, uf_placa, quempaga, valor_total) values
      (891%1, 10, 881%1, 401, 'F', '%2-01-20', 9001, 9002, 'ABC1234', 'SP', 0, 120);
    insert into torva_mat.inutilizacao_cte (codigo_empresa, data_criacao, numero_inicial, numero_final, serie)
      values (10, '%2-01-16', 405, 405, 'F');
)").arg(a).arg(ano);
}

// Consumer invoices of January of a year, series 'D': two on the 12th with a cancelled one
// between them and a cancelled one of series 'E' inside their range, one on the 13th; one
// invoice one by one (C350) with two items; and (004's printers) a fiscal printer with a
// reduction Z of the 14th holding a coupon and a cancelled coupon, and its totalisers.
QString consumidorDoAno(int ano)
{
    const QString a = QString::number(ano % 100).rightJustified(2, u'0');
    return QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, data_emissao, data_saida_entrada, valor_total, valor_desconto, valor_pis, valor_cofins,
        cnpj_cpf_dest, inf_complementares, situacao) values
      (911%1, 10, 1, 0, 'M', 918, 'D', 1001, '%2-01-12', '%2-01-12', 30, 0, null, null, null, 'VENDA A VISTA', null),
      (912%1, 10, 1, 0, 'M', 918, 'D', 1002, '%2-01-12', '%2-01-12', 5, 0, null, null, null, null, 'C'),
      (913%1, 10, 1, 0, 'M', 918, 'D', 1003, '%2-01-12', '%2-01-12', 20, 0, 0.5, 1, null, null, null),
      (914%1, 10, 1, 0, 'M', 918, 'E', 1002, '%2-01-12', '%2-01-12', 7, 0, null, null, null, null, 'C'),
      (915%1, 10, 1, 0, 'M', 918, 'D', 1004, '%2-01-13', '%2-01-13', 10, 0, null, null, null, null, null),
      (921%1, 10, 1, 0, 'M', 919, 'F', 2001, '%2-01-12', '%2-01-12', 45, 5, 0, 0, '123.456.789-09', 'CONSUMIDOR', null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, valor_desconto, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms,
        aliquota_reducao, valor_pis, valor_cofins) values
      (9111%1, 911%1, 'A1', 3201, 'PARAFUSO', 3, 'UN', 30, 0, 0, 5102, 30, 18, 5.4, null, null, null),
      (9121%1, 912%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 5, 0, 0, 5102, 5, 18, 0.9, null, null, null),
      (9131%1, 913%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 10, 0, 0, 5102, 10, 18, 1.8, null, 0.5, 1),
      (9132%1, 913%1, 'A2', 3202, 'PORCA', 2, 'UN', 10, 0, 20, 5102, 6, 12, 0.72, 40, null, null),
      (9141%1, 914%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 7, 0, 0, 5102, 7, 18, 1.26, null, null, null),
      (9151%1, 915%1, 'A2', 3202, 'PORCA', 1, 'UN', 10, 0, 0, 5102, 10, 18, 1.8, null, null, null),
      (9211%1, 921%1, 'A1', 3201, 'PARAFUSO', 2, 'UN', 20, 0, 0, 5102, 20, 18, 3.6, null, null, null),
      (9212%1, 921%1, 'A2', 3202, 'PORCA', 5, 'UN', 25, 5, 0, 5102, 20, 18, 3.6, null, null, null);
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, data_emissao, data_saida_entrada, valor_total, valor_pis, valor_cofins, situacao) values
      (973%1, 10, 1, 0, 'M', 920, 'ECF1', 7001, '%2-01-14', '%2-01-14', 100, 0.65, 3, null),
      (974%1, 10, 1, 0, 'M', 920, 'ECF1', 7002, '%2-01-14', '%2-01-14', 50, null, null, 'C'),
      (975%1, 10, 1, 0, 'M', 920, 'ECF2', 7101, '%2-01-14', '%2-01-14', 10, null, null, null);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, valor_pis, valor_cofins) values
      (9731%1, 973%1, 'A1', 3201, 'PARAFUSO', 10, 'UN', 100, 0, 5102, 100, 18, 18, 0.65, 3),
      (9741%1, 974%1, 'A1', 3201, 'PARAFUSO', 5, 'UN', 50, 0, 5102, 50, 18, 9, null, null),
      (9751%1, 975%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 10, 0, 5102, 10, 18, 1.8, null, null);
    insert into torva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, sequencial_categoria_pedido, serie,
        nota_saida, data_emissao, valor_total) values
      (9731%1, 973%1, 10, 920, 'ECF1', '7001', '%2-01-14', 100), (9741%1, 974%1, 10, 920, 'ECF1', '7002', '%2-01-14', 50),
      (9751%1, 975%1, 10, 920, 'ECF2', '7101', '%2-01-14', 10);
    insert into torva_fis.reducao_z (id_reducao_z, sequencial_pdv, codigo_empresa, data, contador_reinicio, contador_reducao_z,
        numero_coo, valor_grande_total, valor_venda_bruta) values
      (971%1, 9701, 10, '%2-01-14', 1, 100, 5000, 10000, 150), (972%1, 9701, 10, '%2-01-15', 1, 101, 5001, 10000, 0);
    insert into torva_fis.reducao_z_item (id_reducao_z, id_tipo_totalizador_ecf, valor_acumulado) values
      (971%1, 9801, 60), (971%1, 9803, 40), (971%1, 9802, 0);
)").arg(a).arg(ano);
}

// The participants' data as the notes carry them (0150 reads them there).
constexpr const char* PARTICIPANTES_NAS_NOTAS = R"(
    update torva_nfe.nota_fiscal set tipo_dest = 'J', uf_dest = 'SP', codigo_pais_dest = '1058', codigo_municipio_dest = 3550308,
        numero_dest = '1', bairro_dest = 'CENTRO',
        nome_dest = CASE id_entidade_dest WHEN 801 THEN 'FORNECEDOR LTDA' ELSE 'CLIENTE LTDA' END,
        cnpj_cpf_dest = CASE id_entidade_dest WHEN 801 THEN '66.666.666/0001-91' ELSE '55.555.555/0001-91' END,
        inscricao_estadual_dest = CASE id_entidade_dest WHEN 801 THEN '110.111.222.333' ELSE 'ISENTO' END,
        logradouro_dest = CASE id_entidade_dest WHEN 801 THEN 'RUA DO FORNECEDOR' ELSE 'RUA DO CLIENTE' END
      where id_entidade_dest is not null;
)";

class BlocosCD004 : public MesLeiaute {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
        for (int ano : {2009, 2010, 2011}) {
            insereJaneiro(ano, ano, true);
            exec(QStringLiteral("update torva_fis.configuracao_exercicio set contador_nome = 'MARIA DA SILVA',"
                                " contador_cpf = '012.345.678-90', contador_crc = 'SP-123456/O-7' where id_configuracao_exercicio = %1")
                     .arg(ano));
        }
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
    }

    QByteArray gera(const Leiaute& l, QStringList* mensagens = nullptr)
    {
        efd::Entradas e;
        e.CodigoEmpresa = 10;
        e.Empresas = {QStringLiteral("10")};
        e.DataInicial = QDate(l.ano, 1, 1);
        e.DataFinal = QDate(l.ano, 1, 31);
        e.CaminhoArquivo = caminho(QStringLiteral("efd-%1.txt").arg(QString::fromLatin1(l.nome)));
        InteracaoRegistrada i;
        try {
            efd::Executa(l.perfil(), e, i);
        } catch (const std::exception& x) {
            i.mensagens << QStringLiteral("<falha> ") + QString::fromUtf8(x.what());
        }
        if (mensagens)
            *mensagens = i.mensagens;
        return le(e.CaminhoArquivo);
    }

    // The guide of each layout (004: 2.0.3; 003 and 002: 2.0.0) with the registers its rows cut
    // (C115, C350, D100, D190) and C500 from guide 2.0.20's; C113 keeps the guide's own 9 fields,
// which the completion from the newest table stretches to its 10.
    static const efdteste::TabelaLeiaute& guiaDe(const Leiaute& l)
    {
        static const efdteste::TabelaLeiaute g203 = completa(efdteste::CarregaLeiaute203(QStringLiteral(EFD_DATA_DIR)));
        static const efdteste::TabelaLeiaute g200 = completa(efdteste::CarregaLeiaute200(QStringLiteral(EFD_DATA_DIR)));
        return l.ano == 2011 ? g203 : g200;
    }
    static efdteste::TabelaLeiaute completa(efdteste::TabelaLeiaute t)
    {
        const efdteste::TabelaLeiaute cortados = efdteste::CarregaCortadosCD2020(QStringLiteral(EFD_DATA_DIR));
        for (auto c = cortados.constBegin(); c != cortados.constEnd(); ++c)
            t[c.key()] = c.value();
        t[QStringLiteral("C113")].resize(9);
        return t;
    }
    // 002 writes C120, C190 and C500 shorter than guide 2.0.0 (5, 11 and 25 fields) and D500
    // without TP_ASSINANTE (23): those are checked on their first fields.
    static efdteste::TabelaLeiaute guiaEscrito(const Leiaute& l)
    {
        efdteste::TabelaLeiaute t = guiaDe(l);
        if (l.ano == 2009)
            for (const auto& [reg, campos] : {std::pair{QStringLiteral("C120"), 5}, {QStringLiteral("C190"), 11},
                                              {QStringLiteral("C500"), 25}, {QStringLiteral("D500"), 23}})
                t[reg].resize(std::size_t(campos));
        return t;
    }
    // The counts, every line against its guide and every code a line names.
    static void confereGuia(const Leiaute& l, const QByteArray& arquivo)
    {
        const efdteste::TabelaLeiaute t = guiaEscrito(l);
        EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        EXPECT_EQ(efdteste::ConfereLeiaute(arquivo, t), QStringList());
        EXPECT_EQ(efdteste::ConfereReferencias(arquivo, t), QStringList());
    }
    // The lines of blocks C and D, without CR LF.
    static QStringList blocosCD(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith("|C") || l.startsWith("|D"))
                r << QString::fromLatin1(l.trimmed());
        return r;
    }
    // Blocks C and D as the file has them, C001 to D990's line end.
    static QByteArray trechoCD(const QByteArray& arquivo)
    {
        const qsizetype inicio = arquivo.indexOf("|C001|"), d990 = arquivo.indexOf("|D990|");
        if (inicio < 0 || d990 < inicio)
            return {};
        return arquivo.mid(inicio, arquivo.indexOf('\n', d990) + 1 - inicio);
    }
    static QStringList linhas9900(const QByteArray& arquivo)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.startsWith("|9900|C") || l.startsWith("|9900|D"))
                r << QString::fromLatin1(l.trimmed());
        return r;
    }
};

// A month without documents: both blocks open without movement and close at 2, and no 9900
// line names a register of theirs but the frames.
TEST_F(BlocosCD004, WithoutDocumentsBothBlocksAreTheirFrames)
{
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, &mensagens);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        EXPECT_EQ(blocosCD(arquivo), (QStringList{QStringLiteral("|C001|1|"), QStringLiteral("|C990|2|"), QStringLiteral("|D001|1|"),
                                                  QStringLiteral("|D990|2|")}));
        EXPECT_EQ(linhas9900(arquivo), (QStringList{QStringLiteral("|9900|C001|1|"), QStringLiteral("|9900|C990|1|"),
                                                    QStringLiteral("|9900|D001|1|"), QStringLiteral("|9900|D990|1|")}));
        confereGuia(l, arquivo);
    }
}

// Every group of both blocks per layout, blocks C and D against their golden files: a model-01
// entry with its text, titles, items and summary; an own model-55 exit (no items, its two items
// in one C190 line); a cancelled and (004) a voided note; the consumer invoices by day and one
// by one; (004) a fiscal printer with a reduction with documents (one cancelled) and one
// without; utility bills (one cancelled, one without items); a freight exit without items,
// a cancelled one and (004) a voided CT-e; a communication bill.
TEST_F(BlocosCD004, InvoicesWithTheirChildren)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes)
        exec(notasDoAno(l.ano) + contasDoAno(l.ano) + consumidorDoAno(l.ano));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        QStringList mensagens;
        const QByteArray arquivo = gera(l, &mensagens);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
        const QByteArray nome = QByteArray("efd-") + l.nome + "-blocos-cd-" + QByteArray::number(l.ano) + ".txt";
        confereDourado(trechoCD(arquivo), nome.constData());
        confereGuia(l, arquivo);
    }
}

// The own exit of each year under a model-01 category: one zero C172 line under each of its items
// when the category writes C172, none when it does not, in every layout.
TEST_F(BlocosCD004, AServiceTaxLineUnderEachItemOfAModel01ExitWritingIt)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    exec(QStringLiteral("insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd,"
                        " efd_registroc100, efd_registroc170, efd_registroc190, efd_registroc172) values"
                        " (9131, 1, 9111, 1, 1, 1, 1), (9132, 1, 9111, 1, 1, 1, 0)"));
    for (const Leiaute& l : kLeiautes)
        exec(notasDoAno(l.ano));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    const struct {
        int categoria;
        QStringList esperado;
    } casos[] = {
        {9131, {QStringLiteral("C170|1|"), QStringLiteral("C172|0|0|0|"), QStringLiteral("C170|2|"), QStringLiteral("C172|0|0|0|")}},
        {9132, {QStringLiteral("C170|1|"), QStringLiteral("C170|2|")}},
    };
    for (const Leiaute& l : kLeiautes)
        for (const auto& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QString::fromLatin1(l.nome)).arg(c.categoria).toStdString());
            const QString a = QString::number(l.ano % 100).rightJustified(2, u'0');
            exec(QStringLiteral("update torva_nfe.nota_fiscal set categoria = %1 where id_nota_fiscal = 82%2").arg(c.categoria).arg(a));
            const QByteArray arquivo = gera(l);
            // The exit's lines from its C100 to the next C100 or C190.
            const QStringList cd = blocosCD(arquivo);
            QStringList itens;
            bool saida = false;
            for (const QString& linha : cd) {
                if (linha.startsWith(QLatin1String("|C100|")))
                    saida = linha.contains(QLatin1String("|201|"));
                else if (saida && linha.startsWith(QLatin1String("|C190|")))
                    saida = false;
                else if (saida && (linha.startsWith(QLatin1String("|C170|")) || linha.startsWith(QLatin1String("|C172|"))))
                    itens << linha.mid(1, linha.startsWith(QLatin1String("|C170|")) ? 7 : -1);
            }
            EXPECT_EQ(itens, c.esperado);
            EXPECT_EQ(efdteste::ConfereContagens(arquivo), QStringList());
        }
}

// A month of consumer invoices, fiscal printers' reductions and utility bills but no invoice of
// C100: block C opens with movement and writes those groups, the registers the file's profile
// has: model 02 one by one (C350) in A and summarised by day (C300) in B and C; the printers'
// documents (C460, C470) in A only, the day's PIS and COFINS (C410), the summaries' items (C321)
// and the transport documents' items and complements (D110, D120) in A and B. 002 declares
// every file as profile B.
TEST_F(BlocosCD004, GroupsWithoutInvoicesAreWrittenByTheFilesProfile)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes)
        exec(contasDoAno(l.ano) + consumidorDoAno(l.ano));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    const efdteste::TabelaPerfis perfis = efdteste::CarregaPerfis(QStringLiteral(EFD_DATA_DIR));
    const QStringList vistos{QStringLiteral("C300"), QStringLiteral("C321"), QStringLiteral("C350"), QStringLiteral("C400"),
                             QStringLiteral("C410"), QStringLiteral("C460"), QStringLiteral("C470"), QStringLiteral("C490"),
                             QStringLiteral("C500"), QStringLiteral("C510"), QStringLiteral("D100"), QStringLiteral("D110"),
                             QStringLiteral("D120"), QStringLiteral("D500")};
    const QString a = QStringLiteral("C350 C400 C410 C460 C470 C490 C500 D100 D110 D120 D500");
    const QString b = QStringLiteral("C300 C321 C400 C410 C490 C500 D100 D110 D120 D500");
    // A summary's items (C321) and a transport document's (D110, D120) are none of profile C.
    const QString c = QStringLiteral("C300 C400 C490 C500 D100 D500");
    const struct {
        char perfil;
        QString porLeiaute[3];  // 004, 003, 002
    } casos[] = {{'A', {a, a, b}}, {'B', {b, b, b}}, {'C', {c, c, b}}};
    for (const auto& caso : casos) {
        exec(QStringLiteral("update torva_fis.empresa set perfil_efd = '%1' where codigo_empresa = 10").arg(QLatin1Char(caso.perfil)));
        for (std::size_t i = 0; i < std::size(kLeiautes); ++i) {
            const Leiaute& l = kLeiautes[i];
            SCOPED_TRACE(QStringLiteral("%1 perfil %2").arg(QString::fromLatin1(l.nome)).arg(QLatin1Char(caso.perfil)).toStdString());
            const QByteArray arquivo = gera(l);
            const QStringList linhas = blocosCD(arquivo);
            EXPECT_EQ(linhas.value(0), QStringLiteral("|C001|0|"));
            QStringList grupos;
            for (const QString& linha : linhas)
                if (const QString reg = linha.mid(1, 4); vistos.contains(reg) && !grupos.contains(reg))
                    grupos << reg;
            EXPECT_EQ(grupos.join(u' '), caso.porLeiaute[i]);
            // Nothing the guide's table leaves out of the profile (profile C by 2.0.12's).
            EXPECT_EQ(efdteste::ConferePerfil(arquivo, perfis), QStringList());
            confereGuia(l, arquivo);
        }
    }
}

// The month of every group in a profile-C file: its invoices are their headers and analytic lines
// (C190), without complements or items (C110 to C179), which the guides' table of obligation by
// profile leaves out of profile C; block 0 then declares no item, unit, nature or information text
// that only those registers would cite. 002 declares every file as profile B and keeps them.
TEST_F(BlocosCD004, AProfileCFileHasNoComplementsOrItemsOfItsInvoices)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes)
        exec(notasDoAno(l.ano) + contasDoAno(l.ano) + consumidorDoAno(l.ano));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    const efdteste::TabelaPerfis perfis = efdteste::CarregaPerfis(QStringLiteral(EFD_DATA_DIR));
    const QRegularExpression filhos(QStringLiteral("^\\|C1(0[1-9]|[1-8][0-9])\\|"));
    const QRegularExpression bloco0(QStringLiteral(": 0(190|200|400|450)\\."));
    for (char perfil : {'B', 'C'}) {
        exec(QStringLiteral("update torva_fis.empresa set perfil_efd = '%1' where codigo_empresa = 10").arg(QLatin1Char(perfil)));
        for (const Leiaute& l : kLeiautes) {
            SCOPED_TRACE(QStringLiteral("%1 perfil %2").arg(QString::fromLatin1(l.nome)).arg(QLatin1Char(perfil)).toStdString());
            const QByteArray arquivo = gera(l);
            const bool semFilhos = perfil == 'C' && qstrcmp(l.nome, "002") != 0;
            EXPECT_EQ(blocosCD(arquivo).filter(filhos).isEmpty(), semFilhos);
            EXPECT_TRUE(arquivo.contains("\r\n|C100|") && arquivo.contains("\r\n|C190|"));
            EXPECT_EQ(arquivo.contains("\r\n|0400|"), !semFilhos);
            EXPECT_EQ(efdteste::ConferePerfil(arquivo, perfis).filter(QRegularExpression(QStringLiteral(": C1(0[1-9]|[1-8][0-9]) "))),
                      QStringList());
            EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo, guiaEscrito(l)).filter(bloco0), QStringList());
            confereGuia(l, arquivo);
        }
    }
}

// One document, one story: an entry for use and consumption whose header shows ICMS that its
// items do not credit carries the items' ICMS (none) in C100 as in C190; an exit's DT_E_S is the
// later of exit and issue date, empty when it falls after the period.
TEST_F(BlocosCD004, EachInvoiceTellsOneStory)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes) {
        const QString a = QString::number(l.ano % 100).rightJustified(2, u'0'), ano = QString::number(l.ano);
        exec(QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, data_emissao, data_saida_entrada, valor_total, total_produtos, base_calculo_icms, valor_icms,
        id_entidade_dest) values
      (88%1, 10, 0, 1, 'M', 911, '1', 301, '%2-01-05', '%2-01-06', 100, 100, 100, 18, 801),
      (84%1, 10, 1, 0, 'M', 912, '1', 302, '%2-01-10', '%2-01-12', 100, 100, 100, 18, 802),
      (85%1, 10, 1, 0, 'M', 912, '1', 303, '%2-01-30', '%2-02-02', 100, 100, 100, 18, 802);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
      (881%1, 88%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 100, 90, 1556, 0, 0, 0),
      (841%1, 84%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 100, 0, 5102, 100, 18, 18),
      (851%1, 85%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 100, 0, 5102, 100, 18, 18);
)").arg(a, ano));
    }
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QString ano = QString::number(l.ano);
        QStringList c100;
        for (const QString& linha : blocosCD(gera(l)))
            if (linha.startsWith(QLatin1String("|C100|"))) {
                const QStringList f = linha.split(u'|');
                c100 << QStringList{f[8], f[11], f[21], f[22]}.join(u';');
            }
        EXPECT_EQ(c100, (QStringList{QStringLiteral("302;1201%1;100,00;18,00").arg(ano), QStringLiteral("303;;100,00;18,00"),
                                     QStringLiteral("301;0601%1;0,00;0,00").arg(ano)}));
    }
}

// C190's value of the operation is the items' accounting value, as the books and GIA take it:
// the goods less the discount, with freight, insurance, other costs, ICMS ST and the IPI shown
// once (the item's IPI, else the line's), so a note's C190 lines add up to its C100 total.
TEST_F(BlocosCD004, TheValueOfTheOperationIsTheItemsAccountingValue)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes) {
        const QString a = QString::number(l.ano % 100).rightJustified(2, u'0'), ano = QString::number(l.ano);
        exec(QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, valor_desconto,
        valor_frete, despesas_acessorias, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi,
        id_entidade_dest) values
      (89%1, 10, 1, 0, 'M', 912, '1', 401, '35110111222333000181550010000004011000000016', '%2-01-10', '%2-01-10', 225.5, 190,
       2, 6.5, 3, 190, 22.8, 60, 12, 15, 802),
      (90%1, 10, 0, 1, 'M', 911, '1', 402, null, '%2-01-05', '%2-01-06', 317.5, 300, 10, 7.5, 0, 0, 0, 0, 0, 20, 801);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, valor_desconto, valor_frete, valor_seguro, despesas_acessorias, cst_icms, cfop,
        base_calculo_icms, aliquota_icms, valor_icms, base_calculo_st, aliquota_icms_st, valor_icms_st, cst_ipi,
        base_calculo_ipi, aliquota_ipi, valor_ipi, valor_ipi_item) values
      (891%1, 89%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 100, 2, 5, 1, 3, 10, 6401, 100, 12, 12, 60, 18, 12, 50, 100, 10, 10, 10),
      (892%1, 89%1, 'A2', 3202, 'PORCA', 1, 'UN', 50, 0, 0, 0, 0, 10, 6401, 50, 12, 6, 0, 0, 0, 50, 50, 10, 5, null),
      (893%1, 89%1, 'A2', 3202, 'PORCA', 1, 'UN', 40, 0, 1.5, 0, 0, 0, 6101, 40, 12, 4.8, 0, 0, 0, 53, 0, 0, 0, 0),
      (901%1, 90%1, 'A1', 3201, 'PARAFUSO', 2, 'UN', 200, 10, 0, 0, 0, 90, 1102, 0, 0, 0, 0, 0, 0, 0, 200, 10, 20, null),
      (902%1, 90%1, 'A2', 3202, 'PORCA', 1, 'UN', 100, 0, 7.5, 0, 0, 90, 1102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
)").arg(a, ano));
    }
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QByteArray arquivo = gera(l);
        QStringList c190;
        QMap<QString, qint64> documento, linhas;
        QString nota;
        for (const QString& linha : blocosCD(arquivo)) {
            const QStringList f = linha.split(u'|');
            if (f.value(1) == QLatin1String("C100")) {
                nota = f.value(8);
                documento[nota] = efdteste::Centavos(f.value(12));
            } else if (f.value(1) == QLatin1String("C190")) {
                c190 << f.value(3) + u';' + f.value(5);
                linhas[nota] += efdteste::Centavos(f.value(5));
            }
        }
        EXPECT_EQ(c190, (QStringList{QStringLiteral("6101;41,50"), QStringLiteral("6401;184,00"), QStringLiteral("1102;317,50")}));
        EXPECT_EQ(linhas, documento);
        confereGuia(l, arquivo);
    }
}

// C100's children by model and issuer, as the id columns that bind them: per layout, a note of
// each model (01, 1B, 04, 55, and one without model: 55) issued by the company (0) and by a third
// party (1), with its situation; a cancelled one and a null note id bind nothing. 004 writes an
// exit of a category referring coupons as situation 08, keeping its children.
TEST_F(BlocosCD004, ChildrenOfEachInvoiceByModelAndIssuer)
{
    exec(QStringLiteral(R"(
        insert into torva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) values
          (9201, '01', 'M01'), (9202, '1B', 'M1B'), (9204, '04', 'M04'), (9255, '55', 'M55');
        insert into torva_ven.categoria_pedido (sequencial_categoria_pedido, livro_fiscal, id_modelo_documento_efd, efd_registroc100,
            efd_registroc114) values (931, 1, 9201, 1, 0), (932, 1, 9202, 1, 0), (934, 1, 9204, 1, 0), (935, 1, 9255, 1, 0),
          (936, 1, null, 1, 0), (937, 1, 9255, 1, 1);
        insert into torva.clausula_in (chave, numero) values (1, 10);
    )"));
    const struct {
        int categoria;
        int emitente;
        const char* situacao;
        // cod_mod, cod_sit, and the ids of C110, C120/C140, C130/C190, C160, C170 ('-' none)
        const char* esperado004;
        const char* esperado003;
    } casos[] = {
        {931, 0, nullptr, "01|00|x|x|x|x|x", "01|00|-|x|x|x|x"},
        {931, 1, nullptr, "01|00|x|x|x|x|x", "01|00|x|x|x|x|x"},
        {932, 0, nullptr, "1B|00|x|-|x|-|x", "1B|00|-|-|x|-|x"},
        {932, 1, nullptr, "1B|00|x|-|x|-|x", "1B|00|x|-|x|-|x"},
        {934, 0, nullptr, "04|00|x|-|x|x|x", "04|00|-|-|x|x|x"},
        {934, 1, nullptr, "04|00|x|-|x|x|x", "04|00|x|-|x|x|x"},
        {935, 0, nullptr, "55|00|x|-|x|-|-", "55|00|-|-|x|-|-"},
        {935, 1, nullptr, "55|00|x|-|x|-|x", "55|00|x|-|x|-|x"},
        {936, 0, nullptr, "55|00|x|-|x|-|-", "55|00|-|-|x|-|-"},
        {935, 1, "C", "55|02|-|-|-|-|-", "55|02|-|-|-|-|-"},
        {931, 0, "G", "01|04|-|-|-|-|-", "01|04|-|-|-|-|-"},
        {937, 0, nullptr, "55|08|x|-|x|-|-", "55|00|-|-|x|-|-"},
    };
    const QStringList colunas{QStringLiteral("cod_mod"), QStringLiteral("cod_sit"), QStringLiteral("id_nota_c110"),
                              QStringLiteral("id_nota_modelo01"), QStringLiteral("id_nota_filhos"), QStringLiteral("id_nota_c160"),
                              QStringLiteral("id_nota_c170")};
    for (const Leiaute& l : {kLeiautes[0], kLeiautes[1]}) {
        const efd::Perfil p = l.perfil();
        for (const auto& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1: %2, emitente %3, %4").arg(QString::fromLatin1(l.nome)).arg(c.categoria).arg(c.emitente)
                             .arg(QString::fromLatin1(c.situacao ? c.situacao : "-")).toStdString());
            exec(QStringLiteral("delete from torva_nfe.nota_fiscal where id_nota_fiscal = 99001;"
                                "insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, categoria,"
                                " serie, numero_documento, data_emissao, data_saida_entrada, valor_total, situacao) values"
                                " (99001, 10, 1, %1, %2, '1', 1, '%3-01-10', '%3-01-10', 10, %4)")
                     .arg(c.emitente).arg(c.categoria).arg(l.ano)
                     .arg(c.situacao ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.situacao)) : QStringLiteral("null")));
            // The run's month of notes first, as a run loads it before its statements.
            const auto liga = [&](sql::Query& q) {
                q.ParamByName(QStringLiteral("codigo_empresa")).SetInteger(10);
                q.ParamByName(QStringLiteral("escopo_grupo")).SetString(QStringLiteral("L"));
                q.ParamByName(QStringLiteral("cod_ver")).SetString(QString::fromLatin1(l.nome));
                if (sql::Param* d = q.FindParam(QStringLiteral("data_inicial")))
                    d->SetDate(QDate(l.ano, 1, 1));
                q.ParamByName(QStringLiteral("data_final")).SetDate(QDate(l.ano, 1, 31));
            };
            sql::Query mes(*link);
            mes.SetSQL(p.TextoConsulta(QStringLiteral("Q_CarregaNotasMes")));
            liga(mes);
            mes.ExecSQL();
            sql::Query q(*link);
            q.SetSQL(p.TextoConsulta(QStringLiteral("Q_RegistroC100")));
            liga(q);
            q.Open();
            ASSERT_FALSE(q.IsEmpty());
            QStringList linha;
            for (const QString& col : colunas) {
                const sql::Field& f = q.FieldByName(col);
                linha << (col.startsWith(QLatin1String("id_")) ? (f.IsNull() ? QStringLiteral("-") : QStringLiteral("x")) : f.AsString());
            }
            EXPECT_EQ(linha.join(u'|'), QString::fromLatin1(l.ano == 2011 ? c.esperado004 : c.esperado003));
            // Situation 08 keeps its issue date and nothing after it.
            if (QString::fromLatin1(c.esperado004).contains(QLatin1String("|08|")) && l.ano == 2011) {
                EXPECT_EQ(q.FieldByName(QStringLiteral("dt_doc")).AsString(), QStringLiteral("10012011"));
                EXPECT_TRUE(q.FieldByName(QStringLiteral("dt_e_s")).IsNull());
                EXPECT_TRUE(q.FieldByName(QStringLiteral("chv_nfe")).IsNull());
            }
        }
    }
}

// An imported return of model 01: its C110 text cut to 247 characters (004), its C113 naming
// itself, its C120 by drawback act and import document (003 and 004: two items of one document
// summed) or from the note (002).
TEST_F(BlocosCD004, ReturnedImportWithItsTextDocumentsAndImports)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    exec(QStringLiteral(R"(
        insert into torva_mat.categoria_nota_entrada (sequencial_categoria_entrada, livro_fiscal, id_modelo_documento_efd, importacao,
            efd_registro0150, efd_registro0450, efd_registroc100, efd_registroc110, efd_registroc113, efd_registroc120)
          values (941, 1, 9111, 1, 1, 1, 1, 1, 1, 1);
    )"));
    const QString texto = QStringLiteral("DEVOLUCAO ") + QString(290, u'X');
    for (const Leiaute& l : kLeiautes)
        exec(QStringLiteral(R"(
            insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
                numero_documento, data_emissao, data_saida_entrada, valor_total, valor_pis, valor_cofins, inf_complementares,
                informacoes_adicionais_fisco, id_entidade_dest) values
              (95%1, 10, 0, 1, '%3', 941, '3', 77, '%2-01-08', '%2-01-09', 100, 1.65, 7.6, '%4', 'RETORNO', 801);
            insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, quantidade, unidade_medida,
                total_item, cfop, valor_pis, valor_cofins, numero_acdraw, tipo_di, numero_di) values
              (951%1, 95%1, 'A1', 3201, 1, 'UN', 60, 3201, 1, 4.57, '2011123', 0, 'DI-1'),
              (952%1, 95%1, 'A2', 3202, 1, 'UN', 40, 3201, 0.65, 3.03, '2011123', 0, 'DI-1');
        )").arg(QString::number(l.ano % 100).rightJustified(2, u'0')).arg(l.ano).arg(l.ano == 2009 ? QStringLiteral("DE") : QStringLiteral("DS"), texto));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    const struct {
        const Leiaute& l;
        QStringList linhas;
    } casos[] = {
        {kLeiautes[0],
         {QStringLiteral("|C110|009511|") + texto.left(247) + u'|', QStringLiteral("|C113|0|1|801|01|3||77|08012011|"),
          QStringLiteral("|C120|0|DI-1|1,65|7,6|2011123|")}},
        {kLeiautes[1],
         {QStringLiteral("|C110|009510|RETORNO|"), QStringLiteral("|C113|0|1|801|01|3||77|08012010|"),
          QStringLiteral("|C120|0|DI-1|1,65|7,6|2011123|")}},
        {kLeiautes[2],
         {QStringLiteral("|C110|009509|RETORNO|"), QStringLiteral("|C113|0|1|801|01|3||77|08012009|"),
          QStringLiteral("|C120|1|77|1,65|7,60|")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.l.nome);
        const QByteArray arquivo = gera(c.l);
        QStringList filhos;
        for (const QString& linha : blocosCD(arquivo))
            if (linha.startsWith(QLatin1String("|C11")) || linha.startsWith(QLatin1String("|C12")))
                filhos << linha;
        EXPECT_EQ(filhos, c.linhas);
        confereGuia(c.l, arquivo);
    }
}

// A freight exit of model 08 carrying a goods invoice: its complementary freight data, cargo
// (remitter and consignee with their registrations and municipalities) and the invoice carried,
// then its summary; 003 and 002 take the registrations as stored and the freight's own cities.
TEST_F(BlocosCD004, FreightOfModel08WithItsCargoAndTheInvoiceCarried)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes)
        exec(QStringLiteral(R"(
            insert into torva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, codigo_cliente, sequencial_categoria_pedido,
                serie, nota_saida, data_emissao, data_saida, valor_total, desconto_valor, total_produtos, quantidade_volumes,
                peso_bruto, peso_liquido) values
              (961%1, 10, 8802, 917, 'C', '501', '%2-01-22', '%2-01-22', 90, 0, null, null, null, null),
              (962%1, 10, 8802, 912, '1', '601', '%2-01-21', '%2-01-21', 1000, 0, 950, 12.7, 150.5, 140.25);
            insert into torva_pec.frete_ctrc (id_frete_ctrc, codigo_empresa, sequencial_nota_saida_frete, sequencial_nota_saida,
                numero_ctrc, serie, data_emissao, id_cidade_coleta, id_cidade_entrega, id_entidade_remetente,
                id_entidade_destinatario, placa, uf_placa, quempaga, valor_total, valor_sec_cat, valor_despesas, valor_pedagio,
                valor_outros) values
              (963%1, 10, 961%1, 962%1, 501, 'C', '%2-01-22', 9002, 9001, 801, 802, ' XYZ9876 ', 'SP', '1', 90, 1, 2, 3, 4);
        )").arg(QString::number(l.ano % 100).rightJustified(2, u'0')).arg(l.ano));
    const QString ie003 = QStringLiteral("|D160||66666666000191|110111222333|3509502|55555555000191|ISENTO|3550308|");
    const struct {
        const Leiaute& l;
        QStringList linhas;
    } casos[] = {
        {kLeiautes[0],
         {QStringLiteral("|D130|||2|3509502|3550308|XYZ9876|90,00|1,00|2,00|3,00|4,00|90,00|SP|"),
          QStringLiteral("|D160||66666666000191|110111222333|3550308|55555555000191||3509502|"),
          QStringLiteral("|D162|08|1|601|21012011|1000,00|950,00|12|150,50|140,25|")}},
        {kLeiautes[1],
         {QStringLiteral("|D130|||2|3509502|3550308|XYZ9876|90,00|1,00|2,00|3,00|4,00|90,00|SP|"), ie003,
          QStringLiteral("|D162|08|1|601|21012010|1000,00|950,00|12,7|150,50|140,25|")}},
        {kLeiautes[2],
         {QStringLiteral("|D130|||2|3509502|3550308|XYZ9876|90,00|1,00|2,00|3,00|4,00|90,00|SP|"), ie003,
          QStringLiteral("|D162|08|1|601|21012009|1000,00|950,00|12,7|150,50|140,25|")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.l.nome);
        QStringList filhos;
        for (const QString& linha : blocosCD(gera(c.l)))
            if (linha.startsWith(QLatin1String("|D1")) && !linha.startsWith(QLatin1String("|D100")) &&
                !linha.startsWith(QLatin1String("|D190")))
                filhos << linha;
        EXPECT_EQ(filhos, c.linhas);
    }
}


// The observation of an entry whose category writes 0460: 003 declares it and its C190 names it;
// 002's C190 has no observation field, so 002 declares none (block 0 declares only what another
// register names).
TEST_F(BlocosCD004, AnEntrysObservationOnlyWhereItsC190NamesIt)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    for (const Leiaute& l : kLeiautes)
        exec(notasDoAno(l.ano));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    exec(QStringLiteral("update torva_mat.categoria_nota_entrada set efd_registro0460 = 1 where sequencial_categoria_entrada = 911"));
    for (const Leiaute& l : {kLeiautes[1], kLeiautes[2]}) {
        SCOPED_TRACE(l.nome);
        const QByteArray arquivo = gera(l);
        const QString codigo = QStringLiteral("0081") + QString::number(l.ano % 100).rightJustified(2, u'0');
        QStringList observacoes, analiticos;
        for (const QByteArray& linha : arquivo.split('\n')) {
            if (linha.startsWith("|0460|"))
                observacoes << QString::fromLatin1(linha.mid(6, 6));
            if (linha.startsWith("|C190|000|1102|"))
                analiticos << QString::fromLatin1(linha.trimmed());
        }
        ASSERT_EQ(analiticos.size(), 1);
        if (l.ano == 2010) {
            EXPECT_EQ(observacoes, QStringList{codigo});
            EXPECT_TRUE(analiticos.front().endsWith(u'|' + codigo + u'|')) << analiticos.front().toStdString();
        } else {
            EXPECT_EQ(observacoes, QStringList());
        }
        EXPECT_EQ(efdteste::ConfereDeclaracoes(arquivo, guiaEscrito(l)).filter(QStringLiteral("0460")), QStringList());
        confereGuia(l, arquivo);
    }
}

}  // namespace

// A complement issued with a reduced base (a category of complements, origin 'A'): C190 carries
// the items' base as their ICMS was worked out on it, its reduction only in VL_RED_BC, so the
// note's C190 lines add up to the base of its C100 in every layout of the family.
TEST_F(BlocosCD004, AComplementsAnalyticLinesAddUpToItsBase)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    exec(QStringLiteral("update torva_ven.categoria_pedido set nota_complemento = 1 where sequencial_categoria_pedido = 912"));
    for (const Leiaute& l : kLeiautes) {
        const QString a = QString::number(l.ano % 100).rightJustified(2, u'0'), ano = QString::number(l.ano);
        exec(QStringLiteral(R"(
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos, finalidade_emissao,
        base_calculo_icms, valor_icms, id_entidade_dest) values
      (88%1, 10, 1, 0, 'A', 912, '1', 501, '35110111222333000181550010000005011000000019', '%2-01-10', '%2-01-10', 150, 150, 2,
       110, 19.8, 802);
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms, aliquota_reducao) values
      (881%1, 88%1, 'A1', 3201, 'PARAFUSO', 1, 'UN', 100, 20, 5101, 60, 18, 10.8, 40),
      (882%1, 88%1, 'A2', 3202, 'PORCA', 1, 'UN', 50, 0, 5101, 50, 18, 9, null);
)").arg(a, ano));
    }
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    for (const Leiaute& l : kLeiautes) {
        SCOPED_TRACE(l.nome);
        const QByteArray arquivo = gera(l);
        QStringList bases;
        qint64 documento = -1, linhas = 0;
        bool daNota = false;
        for (const QString& linha : blocosCD(arquivo)) {
            const QStringList f = linha.split(u'|');
            if (f.value(1) == QLatin1String("C100")) {
                daNota = f.value(8) == QLatin1String("501");
                if (daNota)
                    documento = efdteste::Centavos(f.value(21));
            } else if (daNota && f.value(1) == QLatin1String("C190")) {
                bases << f.value(2) + u';' + f.value(6);
                linhas += efdteste::Centavos(f.value(6));
            }
        }
        EXPECT_EQ(bases, (QStringList{QStringLiteral("000;50,00"), QStringLiteral("020;60,00")}));
        EXPECT_EQ(documento, 11000);
        EXPECT_EQ(linhas, documento);
        confereGuia(l, arquivo);
    }
}

// An electronic entry of a company whose livestock parameters keep its taxes out of the books:
// its CST 0 CFOP 2101 items of two rates are one C190 line without ICMS (the line's key is its
// CST, CFOP and the rate it writes, 0), with both items' value of the operation.
TEST_F(BlocosCD004, ALivestockEntrysItemsOfSeveralRatesAreOneLine)
{
    exec(QString::fromUtf8(CADASTRO_CD));
    exec(QStringLiteral(R"(
    insert into torva_pec.parametros (codigo_empresa, imprime_imposto_livros) values (10, 0);
    insert into torva_mat.natureza_operacao (codigo_natureza_operacao, nome) values
      (2101, 'COMPRA PARA INDUSTRIALIZACAO') on conflict do nothing;
    insert into torva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, tipo_documento, emitente, origem, categoria, serie,
        numero_documento, chave_acesso, data_emissao, data_saida_entrada, valor_total, total_produtos,
        base_calculo_icms, valor_icms) values
      (8911, 10, 0, 1, 'FE', 911, '1', 601, '35110166666666000191550010000006011000000015', '2011-01-05', '2011-01-06',
       300, 300, 300, 48);
    insert into torva_mat.nota_entrada (sequencial_nota_entrada, sequencial_categoria_entrada, codigo_empresa, codigo_fornecedor,
        id_nota_fiscal, nota_entrada, serie, data_livro, data_emissao, data_entrada, valor_total, origem) values
      (8921, 911, 10, 8801, 8911, '601', '1', '2011-01-06', '2011-01-05', '2011-01-06', 300, 'FE');
    insert into torva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, codigo_material, descricao, quantidade,
        unidade_medida, total_item, cst_icms, cfop, base_calculo_icms, aliquota_icms, valor_icms) values
      (89111, 8911, 'A1', 3201, 'BOI GORDO', 1, 'UN', 100, 0, 2101, 100, 12, 12),
      (89112, 8911, 'A2', 3202, 'VACA GORDA', 1, 'UN', 200, 0, 2101, 200, 18, 36);
)"));
    exec(QString::fromLatin1(PARTICIPANTES_NAS_NOTAS));
    const Leiaute& l = kLeiautes[0];
    const QByteArray arquivo = gera(l);
    QStringList linhas;
    bool daNota = false;
    for (const QString& linha : blocosCD(arquivo)) {
        const QStringList f = linha.split(u'|');
        if (f.value(1) == QLatin1String("C100"))
            daNota = f.value(8) == QLatin1String("601");
        else if (daNota && f.value(1) == QLatin1String("C190"))
            linhas << f.mid(2, 5).join(u'|');
    }
    EXPECT_EQ(linhas, QStringList{QStringLiteral("000|2101|0,00|300,00|0,00")});
    confereGuia(l, arquivo);
}
