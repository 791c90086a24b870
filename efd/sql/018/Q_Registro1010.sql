-- 1010: the indicators of block 1's registers, one row. IND_EXP, IND_VA, IND_CART and
-- IND_FORM are bound ("S" when the register has lines); the others are "N". The last five
-- columns keep the names they always had (IND_GIAF1 stands for IND_AER); the file carries
-- the values in the guide's order.
SELECT '1010' AS reg,
       CAST(:ind_exp AS varchar) AS ind_exp,
       'N' AS ind_ccrf,
       'N' AS ind_comb,
       'N' AS ind_usina,
       CAST(:ind_va AS varchar) AS ind_va,
       'N' AS ind_ee,
       CAST(:ind_cart AS varchar) AS ind_cart,
       CAST(:ind_form AS varchar) AS ind_form,
       'N' AS ind_giaf1,
       'N' AS ind_giaf2,
       'N' AS ind_giaf3,
       'N' AS ind_giaf4,
       'N' AS ind_rest_ressarc
