/*PRG 8524*/
SELECT k.inscricao, k.contador_crc, k.uf, k.contador_nome, k.end_escritorio_contabil
  FROM contabilista k
