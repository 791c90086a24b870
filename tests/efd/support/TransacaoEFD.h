#pragma once
// A test whose rows go away with its transaction: the companies and assessments of EFDTeste are
// written inside it, and the runs keep to a savepoint inside it.

#include "EFDTeste.h"

class TransacaoEFD : public EFDTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        link->StartTransaction();
        exec(QString::fromUtf8(CADASTRO_EFD));
    }
    void TearDown() override
    {
        if (link->InTransaction())
            link->Rollback();
    }
};
