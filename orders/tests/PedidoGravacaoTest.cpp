// Around the header's save: the reserved invoice number and the audit log.

#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "Exceptions.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"
#include "TTransaction.h"

namespace {

using testdb::num;
using testdb::text;

// Opens the order list without a record window, over orders 10 and 11, and lets the tests edit its
// MainTable directly. The rows are inserted before B_Localiza is clicked, since Locate in the
// helpers can only find orders that the list has loaded.
class PedidoGravacaoFixture : public PedidoFixture
{
protected:
    PedidoGravacaoFixture()
    {
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        Pedido(10);
        Pedido(11);
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        lista->B_Localiza->click();
    }

    // Reserves the number for the order, as the post checks do.
    void Reserva(int pedido, const Variant &numero)
    {
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido)));
        lista->MainTable->Edit();
        lista->MainTable->FieldByName("NUMERO_RESERVADO_NOTA")->SetValue(numero);
        lista->MainTable->FieldByName("SERIE_RESERVADO_NOTA")->SetValue(Variant(QStringLiteral("1")));
        // Runs between Edit and Post, while the number and series are set but not yet posted. When
        // the number is refused this call throws EAbort, Post is not reached and the record stays
        // in edit, so the caller has to cancel it.
        lista->geraRegistroNumeroReservado();
        lista->MainTable->Post();
    }

    // Counts only series 1 and number 100, the values that the tests reserve. A reservation with
    // another number would not show here.
    std::int64_t Reservas(int pedido)
    {
        return db.count("TELVO_MAT.INUTILIZACAO_NFE", "SEQUENCIAL_PEDIDO = " + std::to_string(pedido) +
                                                          " AND SERIE = '1' AND NUMERO_INICIAL = 100");
    }

    // Members are destroyed in reverse order, so the list goes first and the scripted dialogs are
    // still there while it closes.
    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};

TEST_F(PedidoGravacaoFixture, NumeroReservadoDeOutroPedidoRecusadoComSeuMotivo)
{
    Reserva(10, Variant(100));
    EXPECT_EQ(Reservas(10), 1);
    EXPECT_EQ(db.count("TELVO_MAT.INUTILIZACAO_NFE", "MOTIVO = 'Numeração Reservada para o Pedido 10'"), 1);
    dialogs.Answer(mrOk);
    EXPECT_THROW(Reserva(11, Variant(100)), EAbort);
    // Ends the edit that the refused reservation left open, so that the next Locate starts from a
    // record without the refused number.
    lista->MainTable->Cancel();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Numeração de Nota Fiscal Reservada não permitida! "
                                         "Numeração Reservada para o Pedido 10! Verifique!")});
    EXPECT_EQ(Reservas(11), 0);
    // Cleared on A and saved: B may take it.
    Reserva(10, Variant());
    EXPECT_EQ(Reservas(10), 0);
    Reserva(11, Variant(100));
    EXPECT_EQ(Reservas(11), 1);
}

TEST_F(PedidoGravacaoFixture, NumeroReservadoDesfeitoComASalvaRecusadaEExcluidoComOPedido)
{
    {
        // The scope ends without a commit, so the reservation made inside is undone with the
        // transaction and the count outside is 0 again. The following Reserva must then write the
        // row anew, and deleting the order must remove it.
        TTransaction salva(database, TransactionPolicy::OwnOrSavepoint);
        Reserva(10, Variant(100));
        EXPECT_EQ(Reservas(10), 1);
    }
    EXPECT_EQ(Reservas(10), 0);
    Reserva(10, Variant(100));
    lista->MainTable->Delete();
    EXPECT_EQ(Reservas(10), 0);
}

TEST_F(PedidoGravacaoFixture, LogDeAuditoria)
{
    // The text is passed as a variable because the call empties it once auditing is on, even when
    // the write fails. With auditing off it neither writes a row nor touches the text.
    QString log = QStringLiteral("(Alteração): Pedido: 10");
    lista->Registra_Log_Telvo(log, QStringLiteral("Alteração"), QStringLiteral("F_DigitacaoPedido"));
    EXPECT_EQ(db.count("TELVO.LOG_TELVO"), 0);
    EXPECT_EQ(log, QStringLiteral("(Alteração): Pedido: 10")); // off: the text stays

    db.exec("UPDATE TELVO.CONFIG_TELVO SET ATIVA_LOG_AUDITORIA = 1");
    lista->Registra_Log_Telvo(log, QStringLiteral("Alteração"), QStringLiteral("F_DigitacaoPedido"));
    EXPECT_EQ(db.count("TELVO.LOG_TELVO", "USUARIO = 'TESTE' AND FORM = 'F_DigitacaoPedido' AND "
                                          "ACTION = 'Alteração' AND OBSERVACAO = '(Alteração): Pedido: 10'"),
              1);
    EXPECT_TRUE(log.isEmpty());

    // Its own failure is swallowed: a form name too long for its column.
    log = QStringLiteral("texto");
    EXPECT_NO_THROW(
        lista->Registra_Log_Telvo(log, QStringLiteral("Alteração"), QString(200, QLatin1Char('F'))));
    EXPECT_EQ(db.count("TELVO.LOG_TELVO"), 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PedidoGravacaoFixture, AlteracaoSalvaEscreveOTextoDaAlteracao)
{
    db.exec("UPDATE TELVO.CONFIG_TELVO SET ATIVA_LOG_AUDITORIA = 1");
    // The text is prepared here by hand and the Post writes it as it stands, with the action
    // "Alteração", then clears it. It is not built from the record being posted.
    lista->Log = QStringLiteral("(Alteração): Pedido: 11");
    lista->MainTable->Edit();
    lista->MainTable->FieldByName("PEDIDO_CLIENTE")->SetValue(Variant(QStringLiteral("OC-1")));
    lista->MainTable->Post();
    EXPECT_EQ(db.count("TELVO.LOG_TELVO", "ACTION = 'Alteração' AND OBSERVACAO = '(Alteração): Pedido: 11'"),
              1);
    EXPECT_TRUE(lista->Log.isEmpty());
}

} // namespace

namespace {

class ObservacoesFixture : public PedidoGravacaoFixture
{
protected:
    // The query is closed first, so that Open runs it again with the new order number instead of
    // staying on the rows of the previous one.
    void AbreObservacoes(int pedido)
    {
        lista->Q_Observacoes->Close();
        lista->Q_Observacoes->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Variant(pedido));
        lista->Q_Observacoes->Open();
    }
};

TEST_F(ObservacoesFixture, PedidoNovoTemLinhaEmBranco)
{
    AbreObservacoes(999);
    ASSERT_EQ(lista->Q_Observacoes->RecordCount(), 1);
    // The row made for an order without observations holds a single space, not an empty string.
    EXPECT_EQ(lista->Q_Observacoes->FieldByName("OBSERVACAO_PEDIDO")->AsString(), QStringLiteral(" "));
}

TEST_F(ObservacoesFixture, AplicadasAoPostarECanceladasComOCabecalho)
{
    AbreObservacoes(10);
    // Here the header is not in edit, and the Post alone writes the text to the order's row in the
    // database.
    lista->Q_Observacoes->Edit();
    lista->Q_Observacoes->FieldByName("OBSERVACAO_NOTA")->SetValue(Variant(QStringLiteral("Entregar cedo")));
    lista->Q_Observacoes->Post();
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND OBSERVACAO_NOTA = 'Entregar cedo'"),
              1);

    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
    lista->MainTable->Edit();
    lista->Q_Observacoes->Edit();
    lista->Q_Observacoes->FieldByName("OBSERVACAO_NOTA")->SetValue(Variant(QStringLiteral("descartada")));
    // Only the header is cancelled. The observations must follow by themselves: back to browse
    // state, with the stored "Entregar cedo" in place of the discarded text, and the database row
    // untouched.
    lista->MainTable->Cancel();
    EXPECT_EQ(lista->Q_Observacoes->State(), dsBrowse);
    EXPECT_EQ(lista->Q_Observacoes->FieldByName("OBSERVACAO_NOTA")->AsString(),
              QStringLiteral("Entregar cedo"));
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND OBSERVACAO_NOTA = 'Entregar cedo'"),
              1);
}

} // namespace
