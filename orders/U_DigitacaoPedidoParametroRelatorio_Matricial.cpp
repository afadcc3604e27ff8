// The text-mode sale print: one order's block of 80 columns.

#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "Formatting.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// Lines of a block, from its start line L: the items from L + 10 up to
// L + 26; an item past them goes on a new page from L + 11, after
// "**Continua**" on L + 27; the closing lines on L + 28 and L + 29.
constexpr int PrimeiraLinhaItens = 10;
constexpr int UltimaLinhaItens = 26;
constexpr int LinhaContinua = 27;
constexpr int LinhaRetomada = 11;
constexpr int LinhaFechamento = 28;
constexpr int UltimaColuna = 80;

} // namespace

// Each position is counted from L, so the same code prints the upper and the lower order of a
// page. Q_Pedidos has to be open and on the order to print; the method moves Q_ItemPedido but not
// Q_Pedidos. A long order may end on a later page than the one it began on.
void TF_DigitacaoPedidoParametroRelatorio::ImprimePedidoMatricial(int linha)
{
    const int L = linha;
    auto pedido = [this](const char *campo) {
        return Q_Pedidos->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    TextPrinter &p = RDprint1;
    p.Imp(L + 1, 2, QStringLiteral("PEDIDO ") + pedido("NUMERO_PEDIDO"));
    p.ImpD(L + 1, UltimaColuna,
           QStringLiteral("DATA ") +
               FormatDateTime(QStringLiteral("dd/mm/yyyy"),
                              Q_Pedidos->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsDateTime()));
    p.LinhaH(L + 2, 1, UltimaColuna);
    p.Imp(L + 3, 2,
          (QStringLiteral("CLIENTE    ") + pedido("CODIGO_CLIENTE") + QStringLiteral(" - ") +
           pedido("NOME_CLIENTE"))
              .left(49));
    p.Imp(L + 3, 50, (QStringLiteral("VENDEDOR ") + pedido("NOME_FANTASIA_REPRESENTANTE")).left(40));
    p.Imp(L + 4, 2, QStringLiteral("ENDERECO   ") + pedido("CLIENTE_ENDERECO_NUMERO"));
    p.Imp(L + 4, 50, QStringLiteral("BAIRRO   ") + pedido("CLIENTE_BAIRRO"));
    p.Imp(L + 5, 2,
          QStringLiteral("CIDADE     ") + pedido("CLIENTE_CIDADE") + QStringLiteral("-") +
              pedido("CLIENTE_UF"));
    p.Imp(L + 5, 50, QStringLiteral("FONE     ") + pedido("FONE_CLIENTE"));
    p.Imp(L + 6, 2,
          QStringLiteral("COND PAGTO ") + pedido("DESCRICAO_CONDICAO_PAGAMENTO") + QStringLiteral(" - ") +
              pedido("ESPECIE_COBRANCA"));
    p.LinhaH(L + 7, 1, UltimaColuna);
    p.Imp(L + 8, 2, QStringLiteral("PRODUTO"));
    p.Imp(L + 8, 10, QStringLiteral("DESCRIÇÃO"));
    p.Imp(L + 8, 52, QStringLiteral("UNID."));
    p.Imp(L + 8, 60, QStringLiteral("QTDE"));
    p.ImpD(L + 8, UltimaColuna, QStringLiteral("UNITÁRIO"));
    p.LinhaH(L + 9, 1, UltimaColuna);

    // Loads the items of the current order; without it the loop would repeat those loaded last.
    ppDBText1Print();
    auto item = [this](const char *campo) { return Q_ItemPedido->FieldByName(QString::fromLatin1(campo)); };
    int atual = L + PrimeiraLinhaItens;
    for (Q_ItemPedido->First(); !Q_ItemPedido->Eof(); Q_ItemPedido->Next()) {
        if (atual > L + UltimaLinhaItens) {
            p.ImpD(L + LinhaContinua, UltimaColuna, QStringLiteral("**Continua**"));
            p.Novapagina();
            // L is kept on the new page, so the closing lines and the caller's next block stay at
            // their usual heights.
            atual = L + LinhaRetomada;
        }
        p.Imp(atual, 2, item("CODIGO_PRODUTO")->AsString());
        // Forty characters from column 10 end at column 49, before the unit's column 52.
        p.Imp(atual, 10, item("NOME")->AsString().left(40));
        p.Imp(atual, 52, item("TIPO_UNIDADE_MEDIDA_PRODUTO")->AsString());
        p.Imp(atual, 60, FormatFloat(QStringLiteral(",0.00#"), item("QUANTIDADE")->AsFloat()));
        // Below 3 decimals a price of 2.5 shows two decimals, otherwise four; the "#" adds one
        // more digit only when there is one. The reports use the same limit of 3 in
        // ppDetailBand4BeforePrint.
        const QString mascara =
            item("QTDE_DECIMAL")->AsInteger() < 3 ? QStringLiteral(",0.00#") : QStringLiteral(",0.0000#");
        p.ImpD(atual, UltimaColuna, FormatFloat(mascara, item("VALOR_UNITARIO")->AsFloat()));
        ++atual;
    }
    // Printed at a fixed height after the last item, so a short order leaves blank lines above it.
    p.Imp(L + LinhaFechamento, 3, QStringLiteral("FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"));
    p.Imp(L + LinhaFechamento + 1, 3, QStringLiteral("NAO ACEITAREMOS RECLAMACOES POSTERIORES"));
}
