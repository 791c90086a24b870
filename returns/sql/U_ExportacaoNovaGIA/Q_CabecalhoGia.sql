-- MS header ("00"): the company's registration and the period, and the values of the window;
-- the substitution fields only for type 3 (blanks or "0" otherwise).
SELECT btrim(translate(coalesce(e.inscricao_estadual, ''), '.-', '')) AS contrib_inscestad,
       to_char(CAST(:data_inicial AS date), 'YYYY') AS gia_anoref,
       CASE WHEN :gia_formaentrsubstituida = '2' THEN to_char(CAST(:data_inicial AS date), 'MM') ELSE '00' END AS gia_mesiref,
       to_char(CAST(:data_final AS date), 'MM') AS gia_mesfref,
       CAST(:tipogia_codigo AS text) AS tipogia_codigo,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_tipogiasubstituta ELSE '0' END AS gia_tipogiasubstituta,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_anosubstituida ELSE '    ' END AS gia_anosubstituida,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_mesisubstituida ELSE '  ' END AS gia_mesisubstituida,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_mesfsubstituida ELSE '  ' END AS gia_mesfsubstituida,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_tipogiasubstituida ELSE '0' END AS gia_tipogiasubstituida,
       CAST(:gia_formaentrsubstituida AS text) AS gia_formaentrsubstituida,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_anomudanca ELSE '    ' END AS gia_anomudanca,
       CASE WHEN :tipogia_codigo = '3' THEN :gia_mesmudanca ELSE '  ' END AS gia_mesmudanca,
       CASE WHEN :tipogia_codigo = '3' THEN :justif_codigo ELSE '0' END AS justif_codigo
FROM torva_fis.empresa e
WHERE e.codigo_empresa = :codigo_empresa
