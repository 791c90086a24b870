#pragma once
// The clock check of the modal opening.

#include <QDateTime>
#include <functional>

// Server and local clocks more than three hours (0.125 day) apart, either way.
inline bool RelogiosMuitoDiferentes(const QDateTime& servidor, const QDateTime& local) {
    const qint64 tolerancia = 3 * 3600;
    return servidor.addSecs(-tolerancia) > local || servidor.addSecs(tolerancia) < local;
}

// Windows the module opened without waiting; LibExit frees those still alive, since the module's
// code goes when the host unloads it.
int JanelasNaoModaisAbertas();
