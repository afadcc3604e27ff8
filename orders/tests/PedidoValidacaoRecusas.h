#pragma once

// The table of single deviations from the valid order of
// PedidoValidacaoFixture, each refused by one save check: run against a
// double of the record window and through the real one.

#include "PedidoValidacaoFixture.h"

#include "CaseTable.h"

#include <functional>
#include <vector>

struct RecusaValidacaoCase : casetable::NamedCase
{
    // Changes to the database before the list opens, and to the edited row
    // and the record window after the edit started.
    std::function<void(testdb::TestDatabase &)> prepara;
    std::function<void(TF_DigitacaoPedido &, DetalheValidacaoDuplo &)> edita;
    QString texto;
    DialogKind tipo = DialogKind::MessageDlg;
    DialogIcon icone = DialogIcon::Error;
    QString foco;
};

const std::vector<RecusaValidacaoCase> &RecusasDeValidacao();
