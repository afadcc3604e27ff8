/*
 * Moves the order list's current order to another company through a database procedure, or undoes
 * such a move with four statements in one transaction. Everything about the order is read from the
 * current row of F_DigitacaoPedido's MainTable, so the list has to exist and stay on that row
 * while the window is open. FormCreate puts the window in move mode; an opener that wants the undo
 * sets vDesfazer after that and before FormShow, which chooses the target company from it. The
 * confirm button then runs Move or Desfaz, and the window closes only when the work went through.
 */
#include "U_DigitacaoPedidoMover.h"

#include "BotaoConfirmar.h"
#include "U_DigitacaoPedido.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include "Exceptions.h"

TF_DigitacaoPedidoMover *F_DigitacaoPedidoMover = nullptr;

namespace {

// USER is the database session's login, so the choice depends on who is connected. ORDER BY 2
// sorts on the description, which begins with the zero-padded code: company 3 shows as "( 03) "
// plus its name and comes before company 12, since the padded codes have equal width. The blank is
// the place TO_CHAR keeps for the sign.
const char *const SqlEmpresasDestino =
    R"(SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL DESCRICAO
  FROM TELVO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM TELVO.EMPRESAS_PERMITIDAS P WHERE P.USERNAME = USER)
   AND E.CODIGO_EMPRESA <> :CODIGO_EMPRESA_ORIGEM
 ORDER BY 2)";

// The block commits by itself, so Move opens no TTransaction. When the procedure raises an error,
// the COMMIT is not reached.
const char *const SqlMoverPedido = R"(BEGIN
  TELVO_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO);
  COMMIT;
END;)";

// The undo's four statements, in the order they run.
const char *const SqlDesfazMovimento[] = {
    "DELETE FROM TELVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
    "DELETE FROM TELVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
    ("DELETE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = "
     ":CODIGO_EMPRESA"),
    R"(UPDATE TELVO_VEN.PEDIDO
   SET SITUACAO = :SITUACAO_MOVIDO, DATA_CANCELAMENTO = NULL, SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA_MOVIDO
   AND NUMERO_PEDIDO = :NUMERO_PEDIDO)",
};

// Reads the list's current row at the moment of the call and keeps nothing; if the list moved to
// another row, the captions, the questions and the statements would follow it.
TField *CampoLista(const char *nome)
{
    return F_DigitacaoPedido->MainTable->FieldByName(QString::fromLatin1(nome));
}

// Both arguments are column names of the list, not values: a code of 15 with the name X gives "15
// - X".
QString CodigoENome(const char *codigo, const char *nome)
{
    return CampoLista(codigo)->AsString() + QStringLiteral(" - ") + CampoLista(nome)->AsString();
}

} // namespace

// The public pointers are taken from the unique_ptr members, which the class declares first and
// which are therefore already built when Q_Empresa and DS_Empresa are set.
TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(TComponent *owner)
    : TF_Single_Form5(owner), Q_Empresa_(ModuleQuery(QString::fromUtf8(SqlEmpresasDestino))),
      DS_Empresa_(std::make_unique<TDataSource>()), Q_Empresa(Q_Empresa_.get()), DS_Empresa(DS_Empresa_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoMover"));
    SetCaption(QStringLiteral("Mover Pedido"));
    resize(520, 260);
    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);
    B_Confirmar = BotaoConfirmar(*this, ToolBar1, B_Sair, "B_Confirmar", QStringLiteral("Confirmar"));
    B_Confirmar->OnClick = [this](TObject *s) { B_ConfirmarClick(s); };

    gbPedidoOrigem = CriaControle<TGroupBox>(this, this, "gbPedidoOrigem", 8, 40, 504, 150);
    gbPedidoOrigem->SetCaption(QStringLiteral("Pedido Origem"));
    // Each row holds the address of a label member, so the loop can both create the value label
    // and store it in its member. Rows are 21 apart from y = 20: the sixth starts at 125 and ends
    // at 143, inside the box's height of 150. A seventh row needs a taller box.
    const struct
    {
        TLabel **rotulo;
        const char *nome;
        const char *titulo;
    } linhas[] = {
        {&txtEmpresa, "txtEmpresa", "Empresa"},       {&txtPedido, "txtPedido", "Pedido"},
        {&txtAgente, "txtAgente", "Agente"},          {&txtCliente, "txtCliente", "Cliente"},
        {&txtCategoria, "txtCategoria", "Categoria"}, {&txtTotalPedido, "txtTotalPedido", "Total Pedido"}};
    int y = 20;
    for (const auto &l : linhas) {
        CriaControle<TLabel>(this, gbPedidoOrigem, "", 10, y, 90, 18)
            ->SetCaption(QString::fromUtf8(l.titulo));
        *l.rotulo = CriaControle<TLabel>(this, gbPedidoOrigem, l.nome, 104, y, 390, 18);
        y += 21;
    }
    CriaControle<TLabel>(this, this, "lbEmpresaDestino", 8, 200, 120, 18)
        ->SetCaption(QStringLiteral("Empresa Destino"));
    // The combo shows DESCRICAO but its key value is CODIGO_EMPRESA, which is what Move hands to
    // the procedure as the destination.
    ComboEmpresa = CriaControle<TDBLookupComboBox>(this, this, "ComboEmpresa", 8, 220, 504, 24);
    ComboEmpresa->SetListSource(DS_Empresa);
    ComboEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    ComboEmpresa->SetListField(QStringLiteral("DESCRICAO"));
}

TF_DigitacaoPedidoMover::~TF_DigitacaoPedidoMover()
{
    // The members are destroyed right after this body, before the base class part of the window.
    // Detaching the combo first keeps it from holding a pointer to a data source that is gone.
    ComboEmpresa->SetListSource(nullptr);
}

void TF_DigitacaoPedidoMover::FormCreate(TObject *sender)
{
    TF_Single_Form5::FormCreate(sender);
    // Any value given to vDesfazer before this runs is lost.
    vDesfazer = false;
}

void TF_DigitacaoPedidoMover::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    CarregaDadosPedido();
    // The query is closed before its parameter changes, so that the new opening leaves out the
    // company of the order now current in the list.
    Q_Empresa->Close();
    Q_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA_ORIGEM"))
        ->SetValue(CampoLista("CODIGO_EMPRESA")->AsVariant());
    Q_Empresa->Open();
    // In a moved copy this column holds the company the order came from, the one Desfaz
    // reactivates it in.
    const Variant origem = CampoLista("CODIGO_EMPRESA_MOVIDO")->AsVariant();
    if (vDesfazer && !origem.IsNull()) {
        ComboEmpresa->SetKeyValue(origem);
        // The target of an undo is fixed by the row, so the user can't change it. Desfaz uses the
        // combo's key just for the question; its statements take the company from the row.
        ComboEmpresa->SetEnabled(false);
    } else {
        // A move starts with the first company of the sorted list chosen, or with a null key when
        // the user has no other permitted company.
        Q_Empresa->First();
        ComboEmpresa->SetKeyValue(
            Q_Empresa->IsEmpty() ? Variant()
                                 : Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsVariant());
        ComboEmpresa->SetEnabled(true);
    }
}

// The company's name comes from the list's own Q_Empresa, while the other captions come from the
// order row.
void TF_DigitacaoPedidoMover::CarregaDadosPedido()
{
    txtEmpresa->SetCaption(
        CampoLista("CODIGO_EMPRESA")->AsString() + QStringLiteral(" - ") +
        F_DigitacaoPedido->Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString());
    txtPedido->SetCaption(CampoLista("NUMERO_PEDIDO")->AsString());
    txtAgente->SetCaption(CodigoENome("CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE"));
    txtCliente->SetCaption(CodigoENome("CODIGO_ENTIDADE_CLIENTE", "NOME_FANTASIA_CLIENTE"));
    txtCategoria->SetCaption(CodigoENome("SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA"));
    // The mask groups thousands and keeps two decimals and a leading zero, so half a unit shows as
    // zero, the separator and 50.
    txtTotalPedido->SetCaption(
        FormatFloat(QStringLiteral("###,##0.00"), CampoLista("VALOR_TOTAL_GRID")->AsFloat()));
}

void TF_DigitacaoPedidoMover::B_ConfirmarClick(TObject *)
{
    if (vDesfazer)
        Desfaz();
    else
        Move();
}

// Any answer but yes leaves the database untouched and the window open. An error from ExecSQL is
// not caught here: it passes to the caller and skips Close, so the window stays open then too.
void TF_DigitacaoPedidoMover::Move()
{
    if (MessageDlg(QStringLiteral("O Pedido ") + CampoLista("NUMERO_PEDIDO")->AsString() +
                       QStringLiteral(" será cancelado na Empresa ") +
                       CampoLista("CODIGO_EMPRESA")->AsString() +
                       QStringLiteral(" e será movido para a Empresa ") +
                       ComboEmpresa->KeyValue().ToString() + QStringLiteral(". Confirma a operação?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    auto mover = ModuleQuery(QString::fromUtf8(SqlMoverPedido));
    mover->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO_ORIGEM"))
        ->SetValue(CampoLista("SEQUENCIAL_PEDIDO")->AsVariant());
    mover->ParamByName(QStringLiteral("CODIGO_EMPRESA_DESTINO"))->SetValue(ComboEmpresa->KeyValue());
    mover->ExecSQL();
    Close();
}

// Works in three stages: the question, the check that the order is on no load, and the four
// statements. Leaving at any stage before the commit keeps the window open.
void TF_DigitacaoPedidoMover::Desfaz()
{
    const QString numero = CampoLista("NUMERO_PEDIDO")->AsString();
    if (MessageDlg(QStringLiteral("O Pedido ") + numero + QStringLiteral(" será excluído na Empresa ") +
                       CampoLista("CODIGO_EMPRESA")->AsString() +
                       QStringLiteral(" e será reativado para a Empresa ") +
                       ComboEmpresa->KeyValue().ToString() + QStringLiteral(". Confirma a operação?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    // An order with a load number above zero stops here, before any statement has run; the user
    // has to take it off the load first.
    if (CampoLista("SEQUENCIAL_ROMANEIO")->AsFloat() > 0) {
        MessageDlg(
            QStringLiteral("Atenção! O pedido ") + numero + QStringLiteral(" está adicionado ao Romaneio ") +
                CampoLista("SEQUENCIAL_ROMANEIO")->AsString() +
                QStringLiteral(". Para que seja possível desfazer a transferência de empresa, remova o "
                               "pedido da carga."),
            mtWarning, mbOKOnly);
        return;
    }
    try {
        // The four statements share this transaction and Commit comes after the last one. If one
        // fails, the exception leaves the block before Commit, so the copy is not deleted without
        // its source order being reactivated.
        TTransaction transacao(F_DigitacaoPedido->MainTable->Database(), TransactionPolicy::OwnOrSavepoint);
        for (const char *sql : SqlDesfazMovimento) {
            auto q = ModuleQuery(QString::fromUtf8(sql));
            // Parameters are filled by name from the list's row: :SITUACAO_MOVIDO takes the column
            // SITUACAO_MOVIDO, and so on. A parameter added to these statements therefore has to
            // carry the name of a column of the list's MainTable.
            for (int i = 0; i < q->ParamCount(); ++i) {
                TParam *p = q->Params->Items(i);
                p->SetValue(CampoLista(p->Name.toLatin1().constData())->AsVariant());
            }
            q->ExecSQL();
        }
        transacao.Commit();
    } catch (const std::exception &e) {
        // The library's Exception carries its text as a QString; for other exceptions the cast
        // gives null and what() is read as UTF-8.
        const auto *erro = dynamic_cast<const Exception *>(&e);
        MessageDlg(erro ? erro->Message() : QString::fromUtf8(e.what()), mtError, mbOKOnly);
        return;
    }
    Close();
}
