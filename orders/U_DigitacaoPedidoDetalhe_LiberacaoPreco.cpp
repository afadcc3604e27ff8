// The order record window's price releases: the hidden release list it makes
// and frees, and the request of a release for the current item.

#include "U_DigitacaoPedidoDetalhe.h"

#include "LiberacaoPrecoSQL.h"
#include "U_LiberacaoPreco.h"
#include "U_LiberacaoPrecoDetalhe.h"

#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "TField.h"
#include "TQuery.h"

// The pointer kept here is what btnLiberarPrecoVendaClick tests before working; until this has
// run, the button does nothing.
void TF_DigitacaoPedidoDetalhe::CriaLiberacaoPreco()
{
    F_LiberacaoPreco = CreateForm<TF_LiberacaoPreco>(this);
}

// May be called with no list made, or twice in a row: a null member ends it at once.
void TF_DigitacaoPedidoDetalhe::LiberaLiberacaoPreco()
{
    if (!F_LiberacaoPreco)
        return;
    TF_LiberacaoPreco *lista = F_LiberacaoPreco;
    // The member is cleared before the form is freed, so nothing that runs during the destruction
    // can reach the dying list through it.
    F_LiberacaoPreco = nullptr;
    lista->Free();
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick(TObject *)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty() || !F_LiberacaoPreco)
        return;
    if (Campo("RESTANTE_MIX_PRODUTO").ToDouble() > 0) {
        MessageDlg(QStringLiteral(
                       "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior "
                       "que zero"),
                   mtError, mbOKOnly);
        return;
    }
    auto item = [this](const char *nome) { return Q_Item_Pedido->FieldByName(QString::fromLatin1(nome)); };
    // Whether this search finds a row decides below between altering that release and starting a
    // new one.
    auto existente = ModuleQuery(liberacaopreco::SqlLiberacaoDoItem());
    for (const char *nome :
         {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO", "CODIGO_EMPRESA"})
        existente->ParamByName(QString::fromLatin1(nome))->SetValue(Campo(nome));
    existente->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetValue(item("SEQUENCIAL_PRODUTO")->Value());
    existente->ParamByName(QStringLiteral("DATA_VENCIMENTO"))
        ->SetAsDateTime(Campo("DATA_EMISSAO").ToDateTime());
    existente->ParamByName(QStringLiteral("QUANTIDADE"))->SetValue(Campo("QUANTIDADE_PREVISTA"));
    existente->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        ->SetValue(item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    existente->Open();

    TF_LiberacaoPreco &lista = *F_LiberacaoPreco;
    TF_LiberacaoPrecoDetalhe &detalhe = *lista.Detalhe();
    // The request lives only while the record window serves it; the items
    // show what it saved, also after a failure.
    auto termina = [&] {
        detalhe.vLiberacaoTelaPedido.clear();
        ReabreItens();
    };
    try {
        // The company and an empty request are in place before the search click, because both the
        // list and its detail window can read them from then on.
        lista.DBLookupComboBox1->SetKeyValue(Campo("CODIGO_EMPRESA"));
        detalhe.vLiberacaoTelaPedido.assign(1, TLiberacaoTelaPedido{});
        lista.B_LocalizaClick(lista.B_Localiza);
        // This refers into the vector, so it is valid only until termina clears it.
        TLiberacaoTelaPedido &r = detalhe.vLiberacaoTelaPedido.front();
        if (!existente->Eof()) {
            lista.MainTable->Locate(QStringLiteral("ID_LIBERACAO_PRECO"),
                                    existente->FieldByName(QStringLiteral("ID_LIBERACAO_PRECO"))->Value());
            // For a release already there only the price is handed over; the other members keep
            // the values TLiberacaoTelaPedido{} gave them.
            r.PRECO_LIBERADO = item("VALOR_UNITARIO")->AsFloat();
            // One handler serves both buttons, and the sender passed tells altering from
            // including.
            lista.B_NovoClick(lista.B_Altera);
        } else {
            // The request takes the entity codes of customer and representative, while the search
            // above used CODIGO_CLIENTE and CODIGO_REPRESENTANTE.
            r.CODIGO_CLIENTE = Campo("CODIGO_ENTIDADE_CLIENTE").ToDouble();
            r.CODIGO_EMPRESA = Campo("CODIGO_EMPRESA").ToDouble();
            r.CODIGO_REPRESENTANTE = Campo("CODIGO_ENTIDADE_REPRESENTANTE").ToDouble();
            r.SEQUENCIAL_TABELA_PRECO = Campo("SEQUENCIAL_TABELA_PRECO").ToDouble();
            r.NUMERO_TABELA = Campo("NUMERO_TABELA").ToString();
            r.CODIGO_PRODUTO = item("CODIGO_PRODUTO")->AsString();
            r.PRECO_LIBERADO = item("VALOR_UNITARIO")->AsFloat();
            r.DATA = Campo("DATA_EMISSAO").ToDateTime();
            const QString tipo = Campo("TIPO_QTDE_NEGOCIADA").ToString();
            // With a forecast of 500 and an item quantity of 120, type "P" asks for a minimum of
            // 500, type "I" for 120, and another type for 0.
            r.PESO_MINIMO_LIBERACAO = tipo == QLatin1String("P")   ? Campo("QUANTIDADE_PREVISTA").ToDouble()
                                      : tipo == QLatin1String("I") ? item("QUANTIDADE_ITEM_FATOR")->AsFloat()
                                                                   : 0;
            r.SEQUENCIAL_CONDICAO_PAGAMENTO = Campo("SEQUENCIAL_CONDICAO_PAGAMENTO").ToDouble();
            r.CODIGO_CONDICAO_PAGAMENTO = Campo("CODIGO_CONDICAO_PAGAMENTO").ToString();
            r.SEQUENCIAL_ITEM_PEDIDO = item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
            lista.B_NovoClick(lista.B_Novo);
        }
    } catch (...) {
        // The cleanup runs before the error goes on, so a failed request is not left behind for
        // the next use of the detail window.
        termina();
        throw;
    }
    termina();
}
