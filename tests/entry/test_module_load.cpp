// The built module loaded as the host loads it: exactly three exports, a whole cycle of
// DBSync, LibExit and unloading.

#include "TestDatabase.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Each line of nm holds an address, a type letter and a name; T stands for code and W for a weak
// symbol. If the command cannot run or prints nothing, the set stays empty and the comparison with
// the three names fails.
std::set<std::string> dynamicExports(const std::string& path) {
    std::set<std::string> names;
    const std::string cmd = "nm -D --defined-only '" + path + "'";
    FILE* p = popen(cmd.c_str(), "r");
    char line[1024];
    while (p && fgets(line, sizeof line, p)) {
        char addr[64], type[8], name[900];
        // The widths are one less than the buffers, 63 for addr[64], to leave room for the closing
        // zero. Lines without all three fields are skipped.
        if (sscanf(line, "%63s %7s %899s", addr, type, name) == 3 && (type[0] == 'T' || type[0] == 'W'))
            names.insert(name);
    }
    if (p) pclose(p);
    return names;
}

}  // namespace

TEST(ModuleLoad, ExportsExactlyTheThreeEntryPoints) {
    EXPECT_EQ(dynamicExports(APURACAO_MODULE), (std::set<std::string>{"DBSync", "Ex_F_ApuracaoIcmsIPI", "LibExit"}));
}

TEST(ModuleLoad, LoadSyncExitUnload) {
    testsupport::TestDatabase db;
    PGconn* conn = db.connect();
    PQclear(PQexec(conn, "insert into torva.torva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)"));
    // RTLD_NOW resolves the functions at once, so a missing one fails here with the text of
    // dlerror and not at a later call. RTLD_LOCAL keeps the module's symbols out of the lookups of
    // other libraries.
    void* lib = dlopen(APURACAO_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // dlsym returns a bare address, so the signatures are written out by hand and must be changed
    // together with the exported functions.
    auto dbSync = reinterpret_cast<int (*)(void*, void*, void*)>(dlsym(lib, "DBSync"));
    auto libExit = reinterpret_cast<int (*)()>(dlsym(lib, "LibExit"));
    ASSERT_TRUE(dbSync && libExit);
    EXPECT_EQ(dlsym(lib, "DataModule_Library"), nullptr);
    EXPECT_EQ(dbSync(nullptr, conn, nullptr), 0);
    PGresult* r = PQexec(conn, "select count(*) from torva.torva_session");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    EXPECT_EQ(libExit(), 0);
    // Nothing of the module may outlive its code.
    QStringList left;
    // Looked up before dlclose, because a widget left over would afterwards point to code that is
    // no longer mapped. The failure text names class and object of each one.
    for (QWidget* w : QApplication::allWidgets()) left << QString::fromUtf8(w->metaObject()->className()) + ":" + w->objectName();
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    EXPECT_EQ(dlclose(lib), 0);
    // The host's connection outlives the module.
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
    PQfinish(conn);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
