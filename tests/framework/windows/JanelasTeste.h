/*
 * Gives the window tests their tables and starting rows. The fixture passes itself to TesteJanelas
 * as template argument, which lets the base reach the static Cadastro without a virtual call.
 */
#pragma once
// The window base tests' fixture: the window fixture of tests/support with small tables of its
// own.

#include "TesteJanelas.h"

class JanelasTeste : public testsupport::TesteJanelas<JanelasTeste> {
public:
    static const char* Cadastro()
    {
        // Order matters: win_item refers to win_registro, so it is created after it. Row 4 of
        // win_lista has null valor and data, which gives the tests a record with empty fields.
        return R"(
                create table win_registro (id integer primary key, nome varchar(40) not null,
                    valor numeric(15,2) not null default 0 check (valor >= 0), ativo varchar(1), data date, obs text);
                create table win_item (id integer primary key, registro integer not null references win_registro,
                    descricao varchar(40));
                create table win_log (texto text);
                create sequence win_seq start 100;
                create table win_lista (id integer primary key, nome varchar(40), valor numeric(15,2), data date,
                    tipo varchar(1));
                insert into win_lista values
                  (1, 'ALFA LTDA', 10.5, date '2024-01-15', 'A'),
                  (2, 'Beta S/A', 200, date '2024-02-01', 'B'),
                  (3, 'GAMA ME', 3000.75, date '2023-12-31', 'A'),
                  (4, 'Delta Alfa', null, null, 'C');
            )";
    }
};
