// The keyed registry of windows and exporters: typed registration, look-up by unit name, and the
// errors that name the unit.

#include "U_Fabricas.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// An exporter-like entry: its own arguments plus the owner, answering whether it wrote the file.
using TExportador = bool(QWidget* owner, int empresa, const QDate& inicio, const QString& arquivo);

// The message and unit of the EFabrica that fn raises.
std::pair<QString, QString> erroDe(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EFabrica& e) {
        return {e.Unidade(), e.Message()};
    }
    ADD_FAILURE() << "no EFabrica raised";
    return {};
}

class Registro : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char* n : {"TF_Janela", "TF_ExportacaoEFD316", "TF_Vazia"})
            Fabricas::Remove(QString::fromLatin1(n));
    }
};

}  // namespace

TEST_F(Registro, AUnitIsFoundByItsNameWithTheSignatureItRegistered)
{
    // The owner only passes through (no widget is made: no QApplication here).
    int marcador = 0;
    QWidget* const dono = reinterpret_cast<QWidget*>(&marcador);
    QWidget* recebido = nullptr;
    Fabricas::Registra<TFabricaJanela>(QStringLiteral("TF_Janela"), [&](QWidget* o) -> ui::Form* {
        recebido = o;
        return nullptr;
    });
    QString chamada;
    Fabricas::Registra<TExportador>(QStringLiteral("TF_ExportacaoEFD316"),
                                    [&](QWidget* o, int empresa, const QDate& inicio, const QString& arquivo) {
                                        chamada = QStringLiteral("%1 %2 %3 %4").arg(o == dono).arg(empresa).arg(inicio.toString(Qt::ISODate), arquivo);
                                        return true;
                                    });
    EXPECT_TRUE(Fabricas::Registrada(QStringLiteral("TF_Janela")));
    EXPECT_TRUE(Fabricas::Registrada(QStringLiteral("TF_ExportacaoEFD316")));

    EXPECT_EQ(Fabricas::Busca<TFabricaJanela>(QStringLiteral("TF_Janela"))(dono), nullptr);
    EXPECT_EQ(recebido, dono);
    EXPECT_TRUE(Fabricas::Busca<TExportador>(QStringLiteral("TF_ExportacaoEFD316"))(dono, 5, QDate(2024, 3, 1), QStringLiteral("/tmp/efd.txt")));
    EXPECT_EQ(chamada, QStringLiteral("1 5 2024-03-01 /tmp/efd.txt"));

    // A second start-up registers again: the last registration is the one found.
    Fabricas::Registra<TExportador>(QStringLiteral("TF_ExportacaoEFD316"), [](QWidget*, int, const QDate&, const QString&) { return false; });
    EXPECT_FALSE(Fabricas::Busca<TExportador>(QStringLiteral("TF_ExportacaoEFD316"))(dono, 5, QDate(2024, 3, 1), QString()));

    // Names are matched exactly: another unit's name finds nothing.
    EXPECT_FALSE(Fabricas::Registrada(QStringLiteral("tf_janela")));
    Fabricas::Remove(QStringLiteral("TF_Janela"));
    EXPECT_FALSE(Fabricas::Registrada(QStringLiteral("TF_Janela")));
}

TEST_F(Registro, AMissingUnitAWrongSignatureAndAnEmptyFactoryAreErrorsNamingTheUnit)
{
    Fabricas::Registra<TExportador>(QStringLiteral("TF_ExportacaoEFD316"), [](QWidget*, int, const QDate&, const QString&) { return true; });

    auto [unidade, mensagem] = erroDe([] { Fabricas::Busca<TFabricaJanela>(QStringLiteral("TF_Janela")); });
    EXPECT_EQ(unidade, QStringLiteral("TF_Janela"));
    EXPECT_EQ(mensagem, QStringLiteral("A unidade TF_Janela não está registrada no módulo."));

    // Asked as a window, or with one argument type changed: neither is called through.
    std::tie(unidade, mensagem) = erroDe([] { Fabricas::Busca<TFabricaJanela>(QStringLiteral("TF_ExportacaoEFD316")); });
    EXPECT_EQ(unidade, QStringLiteral("TF_ExportacaoEFD316"));
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A unidade TF_ExportacaoEFD316 foi registrada como "))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("bool (QWidget*, int, QDate const&, QString const&)"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("mas foi pedida como std::function<ui::Form* (QWidget*)>"))) << mensagem.toStdString();
    std::tie(unidade, mensagem) = erroDe([] { Fabricas::Busca<bool(QWidget*, int, const QDate&, QString)>(QStringLiteral("TF_ExportacaoEFD316")); });
    EXPECT_EQ(unidade, QStringLiteral("TF_ExportacaoEFD316"));

    std::tie(unidade, mensagem) = erroDe([] { Fabricas::Registra<TFabricaJanela>(QStringLiteral("TF_Vazia"), nullptr); });
    EXPECT_EQ(unidade, QStringLiteral("TF_Vazia"));
    EXPECT_EQ(mensagem, QStringLiteral("A fábrica da unidade TF_Vazia está vazia."));
    EXPECT_FALSE(Fabricas::Registrada(QStringLiteral("TF_Vazia")));
}
