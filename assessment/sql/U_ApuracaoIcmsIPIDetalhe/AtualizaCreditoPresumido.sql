-- The presumed-credit codes and historic of an item, on the invoice item and on the side's own
-- rows alike: outputs (LADO 'S') their sales and service rows, inputs their stock row. An empty
-- code and historic 0 come as null.
WITH nota AS (
  UPDATE torva_nfe.item_nota
     SET cod_ajuste_credito_presumido = :COD_AJUSTE_DOC, id_historico_cred_presumido = :HISTORICO,
         cod_ajuste_presumido_apuracao = :COD_AJUSTE_APURACAO
   WHERE id_item_nota = :ID_ITEM_NOTA RETURNING 1),
produto AS (
  UPDATE torva_ven.item_saida_produto
     SET cod_ajuste_credito_presumido = :COD_AJUSTE_DOC, id_historico_cred_presumido = :HISTORICO,
         cod_ajuste_presumido_apuracao = :COD_AJUSTE_APURACAO
   WHERE id_item_nota = :ID_ITEM_NOTA AND :LADO = 'S' RETURNING 1),
servico AS (
  UPDATE torva_mat.item_nota_servico
     SET cod_ajuste_credito_presumido = :COD_AJUSTE_DOC, id_historico_cred_presumido = :HISTORICO,
         cod_ajuste_presumido_apuracao = :COD_AJUSTE_APURACAO
   WHERE id_item_nota = :ID_ITEM_NOTA AND :LADO = 'S' RETURNING 1),
entrada AS (
  UPDATE torva_mat.item_entrada
     SET cod_ajuste_credito_presumido = :COD_AJUSTE_DOC, id_historico_cred_presumido = :HISTORICO,
         cod_ajuste_presumido_apuracao = :COD_AJUSTE_APURACAO
   WHERE id_item_nota = :ID_ITEM_NOTA AND :LADO <> 'S' RETURNING 1)
SELECT (SELECT count(*) FROM nota) AS nota,
       (SELECT count(*) FROM produto) + (SELECT count(*) FROM servico) + (SELECT count(*) FROM entrada) AS lado
