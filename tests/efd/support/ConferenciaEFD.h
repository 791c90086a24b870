#pragma once
// The two checks every EFD ICMS/IPI file of the tests goes through.
//   Counts: each block's closing record counts the block's lines; one 9900 per register
//   written, equal to its lines, none for another; 9990 = 9900 lines + 3; 9999 = the file's
//   lines; every line "|"-framed and ended by CR LF.
//   References: every code a line names has its block-0 line.
//   Layout: every line against the published field table of its register (field count, and
//   each field's type, size, decimals and obligation).
// Both return the faults found, one text each; empty when the file passes.

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace efdteste {

QStringList ConfereContagens(const QByteArray& arquivo);

struct CampoLeiaute {
    QString nome;
    QString tipo;       // "C" or "N"
    int tamanho = 0;    // 0: no limit
    bool exato = false; // the size is exact ("008*")
    int decimais = 0;
    bool obrigatorio = false;  // required whatever the line's direction
    // The guide's obligation for an entry's line and for an exit's ("O", "OC", "N" or empty: the
    // register is not written in that direction).
    QString entrada;
    QString saida;
    // Required on a line of that direction (0 entry, 1 exit, -1 none known: the register's own
    // direction, the one column the guide fills, or both when it fills both).
    bool obrigatorioEm(int direcao) const;
};
using TabelaLeiaute = QMap<QString, std::vector<CampoLeiaute>>;

// The field table of guide 3.1.6 from the guide's table per version, completed where a field of
// it could not be read by the newest structured table, with E210, E310 and 1110 typed from the guide.
// The folder holds guia-3.1.6_campos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute316(const QString& pasta);
// The field table of guide 3.1.2 (layout 017) from the guide's table per version, completed as
// 3.1.6's is; the registers that table cuts come from the 2023 guide's printed table and E113
// from guide 3.0.3's. The folder holds guia-3.1.2_campos.csv, ano-2023_campos.csv,
// guia-3.0.3_campos-E113.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute312(const QString& pasta);
// The field table of guide 3.0.8 (layout 016) completed as 3.1.6's is; the registers its table
// cuts come from guide 3.0.3's structured table, C500 from the 2023 guide's printed table. The
// folder holds guia-3.0.8_campos.csv, guia-3.0.3_campos.csv, ano-2023_campos.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute308(const QString& pasta);

// The field table of guide 3.0.6 (19/11/2020, layout 015) completed as 3.1.6's is; the registers
// its table cuts come from guide 3.0.3's structured table. The folder holds guia-3.0.6_campos.csv,
// guia-3.0.3_campos.csv, guia-3.0.3_campos-2021.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute306(const QString& pasta);

// The field table of guide 3.0.3 (14/10/2019, layout 014), the guide's structured table whole,
// the decimals it lost from the newest table. The folder holds guia-3.0.3_campos-todos.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute303(const QString& pasta);
// The field tables of guide 2.0.3 (08/12/2010, layout 004) and 2.0.0 (17/12/2009, the only
// guide of 2009 held: layouts 003 and 002) from the guide's table per version, completed as
// 3.1.6's is; 2.0.3's misread 9999 is 2.0.0's; E210 and 0500, which both cut, from guide
// 2.0.20's. The folder holds guia-2.0.3_campos.csv, guia-2.0.0_campos.csv,
// guia-2.0.20_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute203(const QString& pasta);
TabelaLeiaute CarregaLeiaute200(const QString& pasta);
// C115, C350, D100 and D190, the registers of blocks C and D the 2.0.3 and 2.0.0 rows cut, and
// C500 (27 fields, which the completion from the newest table stretches), from guide 2.0.20's
// structured table, REG added. The folder holds guia-2.0.20_campos-todos.csv.
TabelaLeiaute CarregaCortadosCD2020(const QString& pasta);

// The field table of guide 3.0.1 (01/01/2019, layout 013), the guide's structured table whole, the
// decimals it lost from the newest table, C115 and C410 from guide 3.0.3's and 0990 from the
// guide's own table. The folder holds guia-3.0.1_campos.csv, guia-3.0.1_campos-0990.csv,
// guia-3.0.3_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute301(const QString& pasta);

// The field table of layout 012 (2018): guide 2.0.22's structured table whole (the caption's
// 2.0.21 is in no source; 2.0.22, 01/01/2018, has 012's counts), the decimals it lost from the
// newest table, and 0460, which it cuts, from guide 2.0.20's. The folder holds
// guia-2.0.22_campos.csv, guia-2.0.20_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute221(const QString& pasta);

// The field table of guide 2.0.15 (01/12/2014, the last before 2015: layout 009) from the guide's
// table per version, completed as 3.1.6's is; the registers its rows cut (0500, C115, D100, D190,
// E116, E210, E250, K235) from guide 2.0.20's structured table. The folder holds
// guia-2.0.15_campos.csv, guia-2.0.20_campos-todos.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute215(const QString& pasta);

// The field table of guide 2.0.13 (01/09/2013, the one the layout-008 window's caption names),
// completed as 2.0.15's is: 0500, C115, D100, D190, E116, E210 and E250 from guide 2.0.20's
// structured table, H001 without the misread third field. The folder holds guia-2.0.13_campos.csv, guia-2.0.20_campos-todos.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute213(const QString& pasta);

// The field table of guide 2.0.12 (01/03/2013, for layout 007: the table holds no 2.0.11, the
// version its window's caption names), completed as 2.0.13's is. The folder holds
// guia-2.0.12_campos.csv, guia-2.0.20_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute212(const QString& pasta);

// The field table of guide 2.0.10 (01/06/2012, for layout 006: the caption's 2.0.9B is no version
// of the table), its misread H005 and E001 rows from 2.0.7 and 2.0.12, completed as 2.0.13's is.
// The folder holds guia-2.0.10_campos.csv, guia-2.0.20_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute210(const QString& pasta);

// The field table of guide 2.0.7 (01/12/2011, for layout 005 of January to June 2012: the
// caption's 2.0.4B is no version of the table, and its 2.0.4 has no D195; 2.0.7 is the last one
// published before the period), completed as 2.0.13's is; H005 on the three fields layout 005
// writes, without the guide's MOT_INV. The folder holds guia-2.0.7_campos.csv,
// guia-2.0.20_campos-todos.csv and latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute207(const QString& pasta);

// The field table of layout 011 (2017): guide 2.0.20's structured table whole (01/01/2017, the
// extractor's 2017 set; the caption's 2.0.19 is cut in about 40 registers in the guide's table),
// the decimals it lost from the newest table. The folder holds guia-2.0.20_campos-todos.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute219(const QString& pasta);

// The field table of layout 010 (2016): layout 011's, with 0200 (12 fields) and C113 (9 fields)
// from guide 2.0.17 (01/09/2015, the last listed before 2016; the caption's 2.0.18 is in neither
// source) and the 2016 E310 (14 fields) typed from the guide. The folder holds
// guia-2.0.20_campos-todos.csv, guia-2.0.17_campos-0200-C113.csv, guia-2.0.18_campos-E310.csv and
// latest-v19_campos.csv.
TabelaLeiaute CarregaLeiaute218(const QString& pasta);

// The table as in force on a period's first day: the registers and fields the guide puts in force
// from a later date are cut (C190.COD_OBS, C500's and D500's longer forms and 1700-1800 from
// January 2010, E116's and E250's MES_REF from July 2010, 0300-0600 and block G from January
// 2011), so a line written before its date shows as a field count or a register out of the layout.
void AplicaVigencia(TabelaLeiaute& tabela, const QDate& inicio);

// The registers of the file against the dates of the guide (by the file's DT_INI): a register
// written before it is in force, and one the guide requires of every file from a date (G001 and
// G990 from 2011, 1010 from July 2012, K001 and K990 from 2017) missing.
QStringList ConfereVigencia(const QByteArray& arquivo);
// Whether a register is in the layout of a period starting on `inicio` (the registers the guides
// add from a date; any other always is).
bool EmVigencia(const QString& registro, const QDate& inicio);

// The registers of block C the guide's table of obligation by profile keeps to some profiles
// (IND_PERFIL of 0000): C300-C321 not in profile A, C350-C390 and C460-C480 in profile A only,
// C410 not in profile C.
QStringList ConferePerfil(const QByteArray& arquivo);

// Which obligations ConfereLeiaute reads: the table's one column (what a field requires whatever
// the line), or the guide's whole rule (PorDirecao): a field is required when the guide marks it
// so for the line's direction, IND_OPER of its document (C100, C500, D100, D500 and their
// children), else the register's own; a complementary document (COD_SIT 06, 07) and one of a
// special regime (08) require only the fields the guide lists for them, and a document of a
// special regime has its C190 lines.
enum class Obrigacoes { DaTabela, PorDirecao };

// Registers: the codes checked (empty: every line); a line of a register the table does not
// know is a fault when it is among them. A cancelled, denied or voided document carries only its
// identification.
QStringList ConfereLeiaute(const QByteArray& arquivo, const TabelaLeiaute& tabela, const QStringList& registros = {},
                           Obrigacoes obrigacoes = Obrigacoes::DaTabela);

// Consistency: every participant, item, unit, nature, document information and observation
// code a line names (by the guide's field names COD_PART, COD_ITEM and the item codes of
// components, conversions and substitutes, UNID, UNID_INV, UNID_CONV, COD_NAT, COD_INF, COD_OBS)
// has its 0150, 0200, 0190, 0400, 0450 or 0460 line, and each of those
// registers names a code once; a C170 unit other than the item's UNID_INV has the item's 0220
// line of that unit.
QStringList ConfereReferencias(const QByteArray& arquivo, const TabelaLeiaute& tabela);

// The first `campos` column names of a register's statement against the guide's field names, in
// order (without regard to case).
QStringList ConfereColunas(const QString& registro, const QStringList& colunas, int campos, const TabelaLeiaute& tabela);

// The lines of a file (without CR LF) split into fields (without the framing "|").
std::vector<QStringList> LinhasEFD(const QByteArray& arquivo);

}  // namespace efdteste
