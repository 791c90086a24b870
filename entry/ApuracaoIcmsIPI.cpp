// Start-up, shut-down and the three exports of the module.

#include "ApuracaoIcmsIPI.h"
#include "Relogio.h"

#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "C_PesquisaGlobal5.h"
#include "U_ApuracaoICMSCadHistorico.h"
#include "U_ApuracaoIcmsIPI.h"
#include "U_ApuracaoIcmsIPIDetalhe.h"
#include "U_ExportacaoEFD218.h"
#include "U_ExportacaoEFD219.h"
#include "U_ExportacaoEFD221.h"
#include "U_ExportacaoEFD301.h"
#include "U_ExportacaoEFD303.h"
#include "U_ExportacaoEFD.h"
#include "U_ExportacaoEFD202.h"
#include "U_ExportacaoEFD203.h"
#include "U_ExportacaoEFD204B.h"
#include "U_ExportacaoEFD209B.h"
#include "U_ExportacaoEFD211.h"
#include "U_ExportacaoEFD213.h"
#include "U_ExportacaoEFD214.h"
#include "U_ExportacaoEFD306.h"
#include "U_ExportacaoEFD308.h"
#include "U_ExportacaoEFD312.h"
#include "U_ExportacaoEFD316.h"
#include "U_ExportacaoDIEF.h"
#include "U_ExportacaoDIME.h"
#include "U_ExportacaoPGVAT.h"
#include "U_ExportacaoDMA.h"
#include "U_ExportacaoSintegra.h"
#include "U_ExportacaoNovaGIA.h"
#include "U_ExportacaoNovaGIA0210.h"
#include "U_Fabricas.h"
#include "U_Funcoes.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Handler.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <vector>
#include <libpq-fe.h>

namespace {

bool iniciado = false;

void informa(const char* where, const std::exception& e) {
    std::fprintf(stderr, "apuracao: %s: %s\n", where, e.what());
}

// Creates the shared objects in their order: the search dialogs, the error window, the data
// module. It runs on the first export the host calls (DBSync), not while the library is being
// loaded: at load time the module's own globals are not all constructed yet, and what start-up
// put into them would be overwritten.
void Inicia() {
    if (iniciado || !QApplication::instance()) return;
    iniciado = true;
    // Each library registers its windows and exporters before anything asks for one.
    RegistraApuracaoIcmsIPI();
    RegistraApuracaoIcmsIPIDetalhe();
    RegistraApuracaoICMSCadHistorico();
    RegistraExportacaoEFD301();
    RegistraExportacaoEFD221();
    RegistraExportacaoEFD218();
    RegistraExportacaoEFD219();
    RegistraExportacaoEFD303();
    RegistraExportacaoEFD202();
    RegistraExportacaoEFD();
    RegistraExportacaoEFD203();
    RegistraExportacaoEFD204B();
    RegistraExportacaoEFD209B();
    RegistraExportacaoEFD211();
    RegistraExportacaoEFD213();
    RegistraExportacaoEFD214();
    RegistraExportacaoEFD306();
    RegistraExportacaoEFD308();
    RegistraExportacaoEFD312();
    RegistraExportacaoEFD316();
    RegistraExportacaoDIME();
    RegistraExportacaoPGVAT();
    RegistraExportacaoDIEF();
    RegistraExportacaoDMA();
    RegistraExportacaoSintegra();
    RegistraExportacaoNovaGIA();
    RegistraExportacaoNovaGIA0210();
    CriaPesquisasGlobais();
    F_Erro = new TF_Erro();
    MostraInconsistenciasContabeis = ProcessaInconsistenciasContabeis;
    DataModule_Library = new TDataModule_Library();
}

}  // namespace

namespace {

// The local clock, to whole seconds like the server's.
QDateTime RelogioLocal() {
    QDateTime t = QDateTime::currentDateTime();
    return t.addMSecs(-t.time().msec());
}

std::vector<QPointer<ui::Form>> naoModais;

}  // namespace

int JanelasNaoModaisAbertas() {
    int n = 0;
    for (const auto& w : naoModais) n += w ? 1 : 0;
    return n;
}

extern "C" int DBSync(void* /*application*/, void* DatabaseHandle, void* /*reserved*/) {
    try {
        Inicia();
        if (!DataModule_Library) throw std::runtime_error("the module was loaded without an application object");
        ui::SetErrorHook([](const std::exception& e) { F_Erro->Translate(e); });
        sql::Database& db = DataModule_Library->Database1;
        db.Close();
        auto* handle = static_cast<PGconn*>(DatabaseHandle);
        db.Bind(handle);
        const QString linhas = LeParametrosSessaoBDE();
        db.Unbind();
        QStringList params = linhas.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        db.SetParams(params);
        db.Bind(handle);
        TDataModule_Library::LimpaSessoesEncerradas(db);
        bool ok = false;
        int idioma = db.ParamValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
        if (!ok) idioma = ui::Portuguese;
        DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(idioma);
        return 0;
    } catch (const std::exception& e) {
        informa("DBSync", e);
        // The link stays bound to the host's connection with the parameters it had.
        if (DataModule_Library && DatabaseHandle && !DataModule_Library->Database1.Connected()) {
            try {
                DataModule_Library->Database1.Bind(static_cast<PGconn*>(DatabaseHandle));
            } catch (...) {
            }
        }
        return 1;
    }
}

extern "C" void Ex_F_ApuracaoIcmsIPI(void* /*application*/, unsigned char Modal) {
    try {
        Inicia();
        ui::Form* janela = Fabricas::Busca<TFabricaJanela>(QStringLiteral("TF_ApuracaoIcmsIPI"))(nullptr);
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = RelogioLocal();
        if (Modal) {
            if (RelogiosMuitoDiferentes(servidor, local)) {
                ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                               ui::MsgType::Warning, ui::mbOK);
            } else {
                janela->ShowModal();
            }
            delete janela;
        } else {
            // Closing it only hides it; it lives until the application goes.
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
            naoModais.emplace_back(janela);
            janela->Show();
        }
    } catch (const std::exception& e) {
        informa("Ex_F_ApuracaoIcmsIPI", e);
    }
}

extern "C" int LibExit(void) {
    try {
        for (auto& w : naoModais) delete w.data();
        naoModais.clear();
        LiberaPesquisasGlobais();
        delete F_Erro;
        F_Erro = nullptr;
        ui::SetErrorHook({});
        delete DataModule_Library;
        DataModule_Library = nullptr;
        // Windows deleted above may still have deferred deletions queued for their children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::ReleaseKit();
        iniciado = false;
        return 0;
    } catch (const std::exception& e) {
        informa("LibExit", e);
        return 1;
    }
}
