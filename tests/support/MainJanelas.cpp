// The main of every test program that drives windows or reports: one QApplication for the whole
// binary, offscreen unless the environment names another platform. The offscreen screen is the
// users' 1366x768 one, so what fits it in a test fits it at the desk.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir tela;
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty() || plataforma == "offscreen") {
        // The platform's own defaults but for the screen's size.
        const QString arquivo = tela.filePath(QStringLiteral("tela.json"));
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
                        "screens": [{"name": "", "x": 0, "y": 0, "width": 1366, "height": 768,
                                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + arquivo).toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication aplicacao(argc, argv);
    // The sizes windows keep go to a folder of the run, not to the user's settings.
    QTemporaryDir ajustes;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
