#pragma once

// The fault walk of a unit of work: one case per write of the unit, failing
// once or from then on, with its statement undone or its transaction ended.
// A case runs the user's action with its fault in place and expects every
// table as before it.

#include "CaseTable.h"
#include "FaultInjection.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FalhaNaEscrita : casetable::NamedCase
{
    int n = 0;
    testdb::FaultRepeat repeat = testdb::FaultRepeat::Once;
    testdb::FaultEffect effect = testdb::FaultEffect::AbortStatement;
};

// Every write 1..escritas in the four ways.
inline std::vector<FalhaNaEscrita> FalhasAte(int escritas)
{
    std::vector<FalhaNaEscrita> casos;
    for (const testdb::FaultStep &passo : testdb::FaultSteps(escritas))
        casos.push_back(
            {{"Write" + std::to_string(passo.n) +
              (passo.repeat == testdb::FaultRepeat::Once ? "Once" : "FromThenOn") +
              (passo.effect == testdb::FaultEffect::AbortStatement ? "Statement" : "Transaction")},
             passo.n,
             passo.repeat,
             passo.effect});
    return casos;
}

// The fixture of a table of those cases over a window fixture.
template <class Janela> class FalhaEm : public Janela, public ::testing::WithParamInterface<FalhaNaEscrita>
{
};

// Runs `acao` (the user's click) with the case's fault; the fault must hit
// and every table stay as before.
inline void ConfereUnidade(testdb::TestDatabase &db, const FalhaNaEscrita &f,
                           const std::function<void()> &acao)
{
    const testdb::TableSnapshot antes = testdb::SnapshotTables(db);
    {
        testdb::WriteFault falha(db, f.n, f.repeat, f.effect);
        acao();
        EXPECT_TRUE(falha.fired()) << "write " << f.n << " was not reached";
    }
    EXPECT_EQ(testdb::ChangedTables(antes, testdb::SnapshotTables(db)), std::vector<std::string>{});
}

// How many writes `acao` makes when nothing fails.
inline int EscritasDa(testdb::TestDatabase &db, const std::function<void()> &acao)
{
    testdb::WriteFault contagem(db, 0);
    acao();
    return contagem.writes();
}

// The same for a button that saves the header before asking: the fault is
// armed when the unit's question is answered Yes, and the error box that
// follows is answered OK.
inline void ConfereUnidadeAposPergunta(testdb::TestDatabase &db, ScriptedDialogs &dialogs,
                                       const FalhaNaEscrita &f, const std::function<void()> &clique)
{
    testdb::TableSnapshot antes;
    std::optional<testdb::WriteFault> falha;
    dialogs
        .AnswerWith([&](const MessageRequest &) {
            antes = testdb::SnapshotTables(db);
            falha.emplace(db, f.n, f.repeat, f.effect);
            return int(mrYes);
        })
        .Answer(mrOk);
    clique();
    ASSERT_TRUE(falha) << "the question was not asked";
    EXPECT_TRUE(falha->fired()) << "write " << f.n << " was not reached";
    falha.reset();
    EXPECT_EQ(testdb::ChangedTables(antes, testdb::SnapshotTables(db)), std::vector<std::string>{});
}

// How many writes the unit a question starts makes when nothing fails.
inline int EscritasAposPergunta(testdb::TestDatabase &db, ScriptedDialogs &dialogs,
                                const std::function<void()> &clique)
{
    std::optional<testdb::WriteFault> contagem;
    dialogs.AnswerWith([&](const MessageRequest &) {
        contagem.emplace(db, 0);
        return int(mrYes);
    });
    clique();
    return contagem ? contagem->writes() : -1;
}
