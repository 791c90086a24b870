/*PRG 8524*/
SELECT k.inscricao, k.bairro_escritorio_contabil, k.num_escritorio_contabil, k.fone, k.cep, k.codigo_gia, k.descricao
  FROM contabilista k
