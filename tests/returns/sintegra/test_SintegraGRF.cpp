// The GRF block of type 88 against cadastro.sql and grf.sql: the lines typed by hand and the
// runs that give the no-movement line.
#include "SintegraTeste.h"

namespace {

using namespace sintegrateste;

const QString Fornecedor = QStringLiteral("12345678000195");

// The pieces must add up to the 126 characters of a Sintegra line, so st has to be 24 long: twelve
// digits of ST base and twelve of ST value, as in 000000005000 and 000000000900 for CFOP 2102.
QString C(const char* modelo, const char* numero, const char* cfop, const char* item, const char* produto,
          const char* quantidade, const QString& st)
{
    return "88C" + Fornecedor + modelo + "1  " + numero + cfop + item + A(produto, 14) + quantidade + st + Z(36) + B(6);
}
QString D(const char* modelo, const char* numero, const char* data)
{
    return "88D" + Fornecedor + A("123456789110", 14) + "SP" + modelo + "1  " + numero + "P" + data + data + Fornecedor
           + "SP" + A("123456789110", 14) + A("77888999000100", 14) + "SP" + A("777888999", 14) + B(5);
}
// transporte must fill exactly 40 characters: the 31 of Transportadora plus a plate of seven and
// its state of two, or the padded text used when there is no carrier.
QString T(const char* data, const char* modelo, const char* numero, const char* frete, const QString& transporte)
{
    return "88T" + Fornecedor + data + "SP" + modelo + "1  " + numero + "P" + frete + transporte + B(46);
}
const QString Transportadora = QStringLiteral("98765432000198") + "SP" + A("111222333444", 14) + "1";

// The list is compared in order. The C lines of invoice 000701 go by CFOP before item, so item 002
// of 2102 follows item 003 of 1102, while the D lines go by model first. It must stay below
// Fornecedor and Transportadora, which are initialised in the order they are declared.
const QStringList Grf = {
    // CFOP 1102: no ST values; 2102: the ST base and value.
    C("55", "000701", "1102", "001", "P1", "00000010000", Z(24)),
    C("55", "000701", "1102", "003", "P1", "00000001000", Z(24)),
    C("55", "000701", "2102", "002", "P2", "00000002000", "000000005000000000000900"),
    C("01", "000702", "1102", "001", "P2", "00000001000", Z(24)),
    C("55", "000703", "1102", "001", "P1", "00000001000", Z(24)),
    D("01", "000702", "20240112"),
    D("55", "000701", "20240105"),
    D("55", "000703", "20240120"),
    "88E" + A("77888999000100", 14) + A("777888999", 14) + A("P1", 14) + A("1234567890", 14) + B(67),
    "88E" + A("77888999000100", 14) + A("777888999", 14) + A("P2", 14) + B(14) + B(67),
    // The carrier's plate when the invoice has none.
    T("20240112", "01", "000702", "2", Transportadora + "ABC1234" + "SP"),
    // The invoice's own plate, other than the carrier's.
    T("20240105", "55", "000701", "1", Transportadora + "XYZ9876" + "MG"),
    // No carrier; a mode without plates.
    T("20240120", "55", "000703", "2", Z(13) + " " + B(2) + B(14) + "9" + B(9)),
};

QString M(const char* cnpj) { return "88M" + A(cnpj, 14) + "Sem Movimento de Entradas/Saídas" + B(77); }

class SintegraGRF : public SintegraTeste {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because grf.sql is loaded on top of what it prepares.
        SintegraTeste::SetUp();
        exec(QString::fromUtf8(le(QStringLiteral(SINTEGRA_TEST_DIR "/grf.sql"))));
    }
};

}  // namespace

TEST_F(SintegraGRF, TheBlockAsTypedByHand)
{
    struct Caso {
        const char* nome;
        int empresa;
        bool grf;
        int mes;
        QStringList linhas;
    } casos[] = {
        {"GRF mode", 80, true, 1, Grf},
        {"without GRF mode no block", 80, false, 1, {}},
        {"a period without GRF items", 80, true, 2, {M("77888999000100")}},
        {"a company outside São Paulo", 81, true, 1, {M("77888999000281")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TOpcoesSintegra o = opcoes(c.empresa);
        o.TipoArquivo = 0;
        o.Tipo88GRF = c.grf;
        o.v_data_inicial = QDate(2024, c.mes, 1);
        // One month on and one day back gives the last day of any month: 31/01/2024 for month 1,
        // 29/02/2024 for month 2.
        o.v_data_final = o.v_data_inicial.addMonths(1).addDays(-1);
        ASSERT_EQ(roda(o), QString());
        const QByteArray arquivo = le(o.v_arquivo);
        // Comparing the whole list also covers the absences: with GRF mode off the list is empty,
        // so not even the 88M line may appear.
        EXPECT_EQ(DoTipo(arquivo, "88"), c.linhas);
        confere(arquivo);
    }
}
