// Cost of a slip's bar code, digitable line and bar picture: each rule class is created afresh per
// call, so this shows what a collection of many titles pays.
#include "Cobranca.h"

#include <benchmark/benchmark.h>

using namespace Cobranca;

namespace {

// Fills a title with the same fixed data for every bank, so results differ only by the rules that
// the code in banco selects.
TTitulo Titulo(const QString& banco)
{
    TTitulo t;
    // A reference into t, so the account fields set below land in the title that is returned.
    TContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = "123";
    conta.NumeroConta = "56789";
    conta.DigitoConta = "0";
    t.Cedente.CodigoCedente = "54321";
    t.Cedente.DigitoCodigoCedente = "8";
    t.Cedente.CodigoConvenio = "123456";
    t.Carteira = "9";
    t.NossoNumero = "123";
    t.DataVencimento = TDateTime::EncodeDate(2025, 3, 10);
    t.DataProcessamento = TDateTime::EncodeDate(2024, 6, 20);
    t.ValorDocumento = Currency::FromCents(123456);
    return t;
}

void CodigoBarra(benchmark::State& estado)
{
    // Built before the timed loop, so the cost of filling the title stays out of the figure.
    TTitulo t = Titulo("237");
    for (auto _ : estado)
        benchmark::DoNotOptimize(t.CodigoBarra());
}
BENCHMARK(CodigoBarra);

void CodigoBarraTodosOsBancos(benchmark::State& estado)
{
    std::vector<TTitulo> titulos;
    // mid(6) drops the first six characters of the class name and passes the rest on as the bank
    // code.
    for (const QString& classe : ClassesRegraBanco())
        titulos.push_back(Titulo(classe.mid(6)));
    for (auto _ : estado)
        for (TTitulo& t : titulos)
            benchmark::DoNotOptimize(t.CodigoBarra());
    // One iteration covers the whole vector, so the rate is per title: 10 iterations over 20
    // titles count as 200 items.
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(titulos.size()));
}
BENCHMARK(CodigoBarraTodosOsBancos);

void LinhaEImagem(benchmark::State& estado)
{
    const TCobCodBar codigo = Titulo("237").CodigoBarra();
    for (auto _ : estado) {
        benchmark::DoNotOptimize(codigo.LinhaDigitavel());
        benchmark::DoNotOptimize(codigo.Imagem());
    }
}
BENCHMARK(LinhaEImagem);

} // namespace

BENCHMARK_MAIN();
