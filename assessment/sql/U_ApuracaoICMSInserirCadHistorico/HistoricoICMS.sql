-- One ICMS historic code of the entry's group (in the extra-assessment group also marked as such).
SELECT H.ID_HISTORICO_ICMS ID_HISTORICO,
       H.DESCRICAO "Descrição",
       H.CODIGO_SUBITEM "Código SubItem",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Descrição Fundamentação Legal",
       H.EFD_GIA,
       H.DIEF
  FROM TORVA_FIS.HISTORICO_ICMS H
 WHERE H.ID_HISTORICO_ICMS = :ID_HISTORICO
   AND H.ESTORNO = :ESTORNO
   AND H.EFD_GIA = 1
   AND H.TIPO = :TIPO
/*EXTRA(I)*/   AND H.TIPO IN ('D', 'E') AND H.EXTRA_APURACAO = 1 /*EXTRA(F)*/
