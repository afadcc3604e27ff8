// The order record window's checks of an item before it is written: the
// product and its line, the quantity, the price table and the price row with
// its rules and cap, the credit limits, the billing criterion, grouping and
// invoicing state, the expedition figures and the stored price and unit. The
// item window's fields are read, and its checks called, while it is open;
// without it its values count as 0 and its checks are skipped. The header's
// total takes the item's value only once every check passed.

#include "U_DigitacaoPedidoDetalhe.h"

#include "ConsultaPedido.h"
#include "ItemPedidoRegras.h"
#include "ItemPedidoValidacao.h"
#include "ItemPedidoValidacaoSQL.h"
#include "PedidoDetalheRegras.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalheProduto.h"

#include "ItemPrecoRegras.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <cmath>

using pedido::validacao::ConsultaAberta;

namespace {

TField *CampoDoItem(TQuery *itens, const char *nome)
{
    return itens->FieldByName(QString::fromLatin1(nome));
}

double NumeroDe(const Variant &v)
{
    return v.IsNull() ? 0.0 : v.ToDouble();
}

itempedido::LinhaPrecoItem LinhaDoPreco(TQuery &q)
{
    itempedido::LinhaPrecoItem l;
    if (q.IsEmpty())
        return l;
    auto col = [&q](const char *nome) { return NumeroDe(q.FieldByName(QString::fromLatin1(nome))->Value()); };
    l.vendaLiberada = col("VENDA_LIBERADA");
    l.precoFifo = col("PRECO_FIFO");
    l.precoTabela = col("PRECO_TABELA");
    l.precoLiberado = col("PRECO_LIBERADO");
    l.precoAcordo = col("PRECO_ACORDO");
    l.precoMaximo = col("PRECO_MAXIMO");
    l.pesoMinimoNegociado = col("PESO_MINIMO_NEGOCIADO");
    l.tabelaPrecoBase = col("TABELA_PRECO_BASE");
    l.temProdutoBase = !q.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_BASE"))->IsNull();
    l.numeroTabelaBase = col("NUMERO_TABELA_BASE");
    l.precoBase = col("PRECO_BASE");
    l.precoPromocao = col("PRECO_PROMOCAO");
    l.precoMinimo = col("PRECO_MINIMO");
    l.precoMinimoTabela = col("PRECO_MINIMO_TABELA");
    return l;
}

QString TextoConfiguracao(const char *chave)
{
    return ValorConfiguracao(QString::fromLatin1(chave)).ToString();
}

} // namespace

double TF_DigitacaoPedidoDetalhe::ArredondaCasasDecimais(int casas, double valor)
{
    return itempedido::ArredondaCasasDecimais(casas, valor);
}

double TF_DigitacaoPedidoDetalhe::TruncaCasasDecimais(int casas, double valor)
{
    return itempedido::TruncaCasasDecimais(casas, valor);
}

void TF_DigitacaoPedidoDetalhe::RecusaItem(const QString &texto, bool erro, TWinControl *foco)
{
    MessageDlg(texto, erro ? mtError : mtWarning, mbOKOnly);
    TF_DigitacaoPedidoDetalheProduto *janela = F_DigitacaoPedidoDetalheProduto;
    if (janela && janela->Visible()) {
        if (foco) {
            if (foco->CanFocus())
                foco->SetFocus();
        } else {
            janela->FocaEditAposMensagem();
        }
    }
    Abort();
}

void TF_DigitacaoPedidoDetalhe::ValidaPrecoMaximo(double ValorUnitario, double, double PrecoLiberado,
                                                  double PrecoMaximo)
{
    Q_Categoria->Close();
    Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
        ->SetValue(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->Open();
    // The flag is "S" in the original's data and 1 in this schema's number column.
    const QString necessita =
        Q_Categoria->IsEmpty() ? QString()
                               : Q_Categoria->FieldByName(QStringLiteral("NECESSITA_APROVACAO"))->AsString();
    necessitaAprovacao = necessita == QLatin1String("S") || necessita == QLatin1String("1");

    itempedido::EntradaTeto e;
    e.valorUnitario = ValorUnitario;
    e.precoLiberado = PrecoLiberado;
    e.precoMaximo = PrecoMaximo;
    e.comFifo = NumeroDe(CampoDoItem(Q_Item_Pedido, "ID_CAMPANHA_FIFO")->Value()) != 0;
    e.necessitaAprovacao = necessitaAprovacao;
    e.metodoO = e.necessitaAprovacao && TextoConfiguracao("CALCULO_FATURAMENTO") == QLatin1String("METODO_O");
    const itempedido::ResultadoTeto r = itempedido::AvaliaTeto(e);
    if (r.teto == itempedido::Teto::Livre)
        return;
    if (r.teto == itempedido::Teto::Aprovacao) {
        MessageDlg(itempedido::TextoTeto(r), mtWarning, mbOKOnly);
        return;
    }
    RecusaItem(itempedido::TextoTeto(r));
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost(TDataSet *)
{
    using itempedido::ArredondaCasasDecimais;
    QuantidadeAnteriorItem_ = CampoDoItem(Q_Item_Pedido, "QUANTIDADE")->OldValue().ToDouble();
    TF_DigitacaoPedidoDetalheProduto *janela = F_DigitacaoPedidoDetalheProduto;
    auto item = [this](const char *nome) { return CampoDoItem(Q_Item_Pedido, nome); };
    auto valor = [&](const char *nome) { return NumeroDe(item(nome)->Value()); };
    auto mudou = [&](const char *nome) { return item(nome)->OldValue() != item(nome)->Value(); };
    const bool novo = Q_Item_Pedido->State() == dsInsert;
    const bool alterado = Q_Item_Pedido->State() == dsEdit;
    const bool refaturamento = Lista()->origem == QLatin1String("BO");
    const Variant pedido = Campo("SEQUENCIAL_PEDIDO");

    // 1. The table in force; an item stores its own table only when it differs.
    TField *tabelaItem = item("SEQUENCIAL_TABELA_PRECO_ITEM");
    double tab = Campo("SEQUENCIAL_TABELA_PRECO").ToDouble();
    if (!tabelaItem->IsNull()) {
        if (tabelaItem->AsFloat() == tab)
            tabelaItem->Clear();
        else
            tab = tabelaItem->AsFloat();
        if (janela && !tabelaItem->IsNull() && !janela->validaTabelaPrecoItem())
            Abort();
    }
    // 2. The average label read as a number later on.
    if (janela)
        janela->lbMedia->SetCaption(itempedido::SemSeparadorDeMilhar(janela->lbMedia->Caption(), QChar(',')));
    // 3. The next credit check refreshes the customer's history.
    if (novo || (alterado && mudou("VALOR_TOTAL")))
        vExecutouAtualizacaoLimiteCredCliente = false;
    // 4.
    if (novo && limite_itens_pedido > 0 && QuantidadeItensPedido(pedido.ToDouble()) >= limite_itens_pedido)
        RecusaItem(QStringLiteral("Quantidade de itens maior que a quantidade permitida."));
    // 5.
    if (old_sequencial_produto == 0)
        old_sequencial_produto = valor("SEQUENCIAL_PRODUTO");
    // 6. A tagged item keeps its form of expedition.
    if (alterado && mudou("MODO_EMBARQUE")) {
        auto tags = ConsultaAberta(itempedido::SqlVerificaExpedicao(),
                                   {{"SEQUENCIAL_ITEM_PEDIDO", item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
        if (tags->Fields(0)->AsFloat() > 0) {
            if (janela && janela->Visible())
                janela->FocaEditAposMensagem();
            throw Exception(
                QStringLiteral("Existe Expedição efetuada para este item!\rFaça o estorno para poder "
                               "alterar a \"Forma de Expedição\"!"));
        }
    }
    // 7.
    if (valor("QUANTIDADE") <= 0)
        RecusaItem(QStringLiteral("Valor inválido para o campo quantidade.\rValor informado: ") +
                   item("QUANTIDADE")->AsString());
    // 8.
    const QString codigoProduto = item("CODIGO_PRODUTO")->AsString();
    if (ConsultaAberta(itempedido::SqlProdutoNaLinhaDoAgente(),
                       {{"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")},
                        {"CODIGO_PRODUTO", Variant(codigoProduto)}})
            ->IsEmpty())
        RecusaItem(QStringLiteral("Este produto pertence a uma linha que não está liberada para o agente.\r"
                                  "Verifique as preferências do cadastro do agente."));
    // 9. The grid's figures, set once the post passed.
    const bool porUnidade =
        itempedido::NormalizaUnidade(item("TIPO_UNIDADE_MEDIDA")->AsString()) == QLatin1String("U");
    const double unidades = porUnidade ? valor("QUANTIDADE") : (janela ? janela->MediaQuantidade : 0);
    const double peso = porUnidade ? (janela ? janela->MediaPeso : 0) : valor("QUANTIDADE");
    // 10.
    {
        auto produto =
            ConsultaAberta(itempedido::SqlProdutoMaterial(), {{"CODIGO_PRODUTO", Variant(codigoProduto)}});
        item("SEQUENCIAL_PRODUTO")
            ->SetAsFloat(produto->IsEmpty() ? 0
                                            : NumeroDe(produto->FieldByName("SEQUENCIAL_PRODUTO")->Value()));
        const double pesoLiquido =
            produto->IsEmpty() ? 0 : NumeroDe(produto->FieldByName("PESO_LIQUIDO")->Value());
        const QString tipoMaterial =
            produto->IsEmpty() ? QString() : produto->FieldByName("TIPO_MATERIAL")->AsString();
        if (pesoLiquido <= 0 && tipoMaterial != QLatin1String("S"))
            RecusaItem(QStringLiteral("Produto sem Peso Líquido Cadastrado!"));
    }
    const Variant sequencialProduto = item("SEQUENCIAL_PRODUTO")->Value();
    // 11. The quantity the price row is read for.
    double q = 0;
    if (Lista()->vExibirQtdeNegociadaMixProduto) {
        q = std::max(valor("QUANTIDADE"), Campo("QUANTIDADE_PREVISTA").ToDouble());
    } else if (novo || mudou("QUANTIDADE")) {
        const QString tipo = item("TIPO_UNIDADE_MEDIDA")->AsString();
        double base = valor("QUANTIDADE");
        if (QStringLiteral("KG,P").contains(tipo))
            base = janela ? itempedido::NumeroDoRotulo(janela->lbMedia->Caption()).value_or(0) : 0;
        auto fator = ConsultaAberta(itempedido::SqlCalculaFator(), {{"SEQUENCIAL_TABELA_PRECO", Variant(tab)},
                                                                    {"SEQUENCIAL_PRODUTO", sequencialProduto},
                                                                    {"QUANTIDADE", Variant(base)}});
        q = NumeroDe(fator->Fields(0)->Value());
    } else {
        q = valor("QUANTIDADE_ITEM_FATOR");
    }
    // 12.
    AbrePrecoTabela(Variant(tab), sequencialProduto,
                    Lista()->Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value(), Campo("CODIGO_CLIENTE"),
                    Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), Campo("DATA_EMISSAO"), Variant(sequencial_linha),
                    Campo("SEQUENCIAL_REGIAO_VENDA"), Campo("CODIGO_REPRESENTANTE"),
                    Campo("ID_ESPECIE_COBRANCA"), Campo("ID_SECAO_COMERCIAL"), Variant(0.0), Variant(q),
                    item("SEQUENCIAL_ITEM_PEDIDO")->Value(), item("ID_CAMPANHA_FIFO")->Value());
    const itempedido::LinhaPrecoItem linha = LinhaDoPreco(*Q_PPL_TABELA_PRECO());
    // 13.
    if (linha.vendaLiberada != 1) {
        if (janela && janela->Visible())
            janela->FocaEditAposMensagem();
        MessageDlg(QStringLiteral("Este produto não está liberado na tabela de preço ! "), mtWarning,
                   mbOKOnly);
        Abort();
    }
    // 14. The FIFO campaign's price is the floor of a campaign item.
    const bool comFifo = valor("ID_CAMPANHA_FIFO") > 0;
    const double fifo = codigoProduto.trimmed().toDouble() > 0 && comFifo ? linha.precoFifo : 0;
    if (itempedido::RecusaPrecoFifo(valor("VALOR_UNITARIO"), fifo)) {
        MessageDlg(itempedido::TextoPrecoMenorFifo(fifo), mtWarning, mbOKOnly);
        item("QUANTIDADE")->Clear();
        item("VALOR_UNITARIO")->Clear();
        if (janela && janela->Visible())
            janela->FocaEditAposMensagem();
        Abort();
    }
    // 15. The price rules of the row, on the price as it will be stored.
    const double vu = itempedido::ArredondaPreco(valor("VALOR_UNITARIO"));
    itempedido::EntradaRegraPreco entrada;
    entrada.valorUnitario = vu;
    entrada.comFifo = comFifo;
    entrada.abaixoTabela =
        Lista()->Q_Parametros->FieldByName(QStringLiteral("ITEM_PEDIDO_ABAIXO_TABELA"))->AsInteger() != 0;
    entrada.condicaoDescontoAcrescer = Campo("CONDICAO_DESCONTO_ACRESCER").ToInt() == 1;
    entrada.usaTabelaPreco =
        !entrada.abaixoTabela && !entrada.condicaoDescontoAcrescer && ValidaTabelaPreco();
    const itempedido::RegraPreco regra = itempedido::AplicaRegraPreco(entrada, linha);
    if (regra.foraDaTabelaBase)
        RecusaItem(QStringLiteral("O Produto ") + codigoProduto +
                       QStringLiteral(" não está informado na Tabela Base ") +
                       QString::number(static_cast<qint64>(linha.numeroTabelaBase)) +
                       QStringLiteral(" .Verifique!"),
                   false, janela ? janela->Codigo_Produto : nullptr);
    if (regra.limite)
        RecusaItem(itempedido::TextoPrecoMenor(*regra.limite), false, janela ? janela->DBEdit3 : nullptr);
    if (regra.pesoMinimoNegociado)
        item("PESO_MINIMO_NEGOCIADO")->SetAsFloat(*regra.pesoMinimoNegociado);
    if (regra.valorUnitarioTabela)
        item("VALOR_UNITARIO_TABELA")->SetAsFloat(*regra.valorUnitarioTabela);
    if (regra.valorUnitarioMinimo)
        item("VALOR_UNITARIO_MINIMO")->SetAsFloat(*regra.valorUnitarioMinimo);
    // 16.
    if (regra.aplicaTeto)
        ValidaPrecoMaximo(ArredondaCasasDecimais(4, vu), ArredondaCasasDecimais(4, linha.precoTabela),
                          ArredondaCasasDecimais(4, linha.precoLiberado),
                          ArredondaCasasDecimais(4, linha.precoMaximo));
    // 17. An agent paid on a composed commission stores the table price.
    {
        auto tipo = ConsultaAberta(itempedido::SqlTipoComissao(),
                                   {{"codigo_representante", Campo("CODIGO_REPRESENTANTE")}});
        if (!tipo->IsEmpty() && tipo->Fields(0)->AsString() == QLatin1String("O")) {
            if (TextoConfiguracao("VALOR_UNITARIO_TABELA_PRECO") != QLatin1String("T")) {
                item("VALOR_UNITARIO_TABELA")->SetAsFloat(linha.precoMinimoTabela);
            } else {
                auto tabela =
                    ConsultaAberta(itempedido::SqlValorUnitarioTabela(),
                                   {{"sequencial_tabela_preco", Variant(tab)},
                                    {"sequencial_produto", sequencialProduto},
                                    {"sequencial_linha", Variant(sequencial_linha)},
                                    {"sequencial_condicao_pagamento", Campo("SEQUENCIAL_CONDICAO_PAGAMENTO")},
                                    {"codigo_cliente", Campo("CODIGO_CLIENTE")},
                                    {"sequencial_regiao_venda", Campo("SEQUENCIAL_REGIAO_VENDA")}});
                item("VALOR_UNITARIO_TABELA")->SetValue(tabela->Fields(0)->Value());
            }
        }
    }
    // 18. Credit limits, for what the post adds to the order.
    double delta =
        novo ? valor("VALOR_TOTAL") : valor("VALOR_TOTAL") - NumeroDe(item("VALOR_TOTAL")->OldValue());
    delta = ArredondaCasasDecimais(2, delta);
    if (novo || (alterado && delta > 0)) {
        Q_Credito_Cliente->Close();
        Q_Cliente->Close();
        Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE"))->SetValue(Campo("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Campo("CODIGO_EMPRESA"));
        Q_Cliente->Open();
        auto excede = [&](const char *texto) {
            Application.MessageBox(QString::fromUtf8(texto), QStringLiteral(".:: Advertência ::."),
                                   MB_ICONWARNING | MB_OK);
            if (janela && janela->Visible())
                janela->FocaEditAposMensagem();
            Abort();
        };
        if (UltrapassouLimiteCredito(true, delta))
            excede("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        const bool porDia =
            !Q_Cliente->IsEmpty() &&
            Q_Cliente->FieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO"))->AsString() == QLatin1String("D");
        if (porDia ? UltrapassouLimiteDia(delta) : UltrapassouLimitePedido(delta))
            excede(porDia ? "Valor do Pedido Ultrapassou o limite por Dia do Cliente !"
                          : "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
    }
    // 19 waits for the last check: a refused item must not raise the header's total.
    // 20.
    if (ConsultaAberta(itempedido::SqlItemNaTabela(),
                       {{"sequencial_produto", sequencialProduto}, {"sequencial_tabela_preco", Variant(tab)}})
            ->IsEmpty())
        RecusaItem(QStringLiteral("Este produto não pertence à esta tabela! "));
    // 21. What the stored item already expedited.
    if (!refaturamento) {
        auto expedicao =
            ConsultaAberta(itempedido::SqlExpedicaoItem(),
                           {{"sequencial_item_pedido", item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
        const bool etiquetado = !expedicao->IsEmpty() && expedicao->FieldByName("ETIQUETAS")->AsFloat() > 0;
        item("QUANTIDADE_EXPEDIDO")
            ->SetAsFloat(etiquetado ? NumeroDe(expedicao->FieldByName("QUANTIDADE_EXPEDIDO")->Value()) : 0);
        item("QUANTIDADE_PESO")
            ->SetAsFloat(etiquetado ? NumeroDe(expedicao->FieldByName("QUANTIDADE_PESO")->Value()) : 0);
        item("EXPEDIDO_ITEM")
            ->SetAsFloat(etiquetado ? NumeroDe(expedicao->FieldByName("EXPEDIDO")->Value()) : 0);
    }
    // 22. A grown item is no longer expedited.
    if (valor("QUANTIDADE") > (janela ? janela->Quantidade : 0))
        item("EXPEDIDO_ITEM")->SetAsFloat(0);
    // 23.
    if (!Lista()->ProcessoSimplificadoExpedicaoManual) {
        const QString modo = item("MODO_EMBARQUE")->AsString();
        if (modo == QLatin1String("B"))
            item("EXPEDIDO_ITEM")->SetAsFloat(1);
        else if (modo == QLatin1String("L") && valor("QUANTIDADE_EXPEDIDO") == 0 &&
                 valor("QUANTIDADE_PESO") == 0)
            item("EXPEDIDO_ITEM")->SetAsFloat(0);
    }
    // 24. The stored price: the campaign's, or the typed one rounded as the rules compared it.
    item("VALOR_UNITARIO")->SetAsFloat(vu < fifo && comFifo ? fifo : vu);
    // 25.
    if (valor("VALOR_UNITARIO") == 0)
        RecusaItem(QStringLiteral("O item está com o valor unitário zerado. Verifique!"), true,
                   janela ? janela->DBEdit3 : nullptr);
    // 26.
    const QString codigoFaturamento = item("CODIGO_PRODUTO_FATURAMENTO")->AsString();
    if (item("CODIGO_PRODUTO_FATURAMENTO")->IsNull())
        item("SEQUENCIAL_PRODUTO_FATURAMENTO")->Clear();
    else
        item("SEQUENCIAL_PRODUTO_FATURAMENTO")
            ->SetValue(BuscaValor(QStringLiteral("telvo_ven.produto"), QStringLiteral("sequencial_produto"),
                                  QStringLiteral("codigo_produto"), {}, Variant(codigoFaturamento)));
    // 27.
    const QString unidadeFaturamento = item("UNIDADE_MEDIDA_FATURAMENTO")->AsString().trimmed();
    if (!unidadeFaturamento.isEmpty()) {
        const QString produtoConvertido =
            codigoFaturamento.trimmed().isEmpty() ? codigoProduto.trimmed() : codigoFaturamento.trimmed();
        if (ConsultaAberta(itempedido::SqlUnidadeFaturamento(),
                           {{"CODIGO_UNIDADE_FATURAMENTO", Variant(unidadeFaturamento)},
                            {"CODIGO_PRODUTO", Variant(produtoConvertido)}})
                ->IsEmpty())
            RecusaItem(
                QStringLiteral("Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida "
                               "nas conversões de unidade do cadastro de produto."));
    }
    // 28.
    if (janela && janela->vVisualizaCriterioFat == 1 &&
        item("UNIDADE_MEDIDA_FATURAMENTO")->AsString() == janela->vUnidadeMedida) {
        MessageDlg(
            QStringLiteral("A unidade de medida do critério de faturamento tem que ser diferente da unidade "
                           "de medida informada no folder geral opção \"Tipo de Medida\"."),
            mtError, mbOKOnly);
        if (janela->DBEdit6->CanFocus())
            janela->DBEdit6->SetFocus();
        Abort();
    }
    // 29 and 30: the item window's own checks.
    if (janela) {
        janela->VerificaExpedicao();
        if (alterado && !refaturamento && !janela->ValidaPermissaoUsuario(valor("COMISSAO")))
            Abort();
    }
    // 31. A grouped order keeps its billing figures.
    const bool criterio = janela && janela->vVisualizaCriterioFat == 1;
    if (alterado &&
        (mudou("SEQUENCIAL_PRODUTO_FATURAMENTO") || mudou("UNIDADE_MEDIDA_FATURAMENTO") ||
         mudou("QUANTIDADE_FATURAMENTO") || mudou("VALOR_UNITARIO_FATURAMENTO") ||
         mudou("SEQUENCIAL_PRODUTO") || mudou("QUANTIDADE") || (mudou("VALOR_UNITARIO") && criterio)) &&
        TextoConfiguracao("UTILIZA_PEDIDO_PLATAFORMA") == QLatin1String("1")) {
        if (Campo("PEDIDO_PLATAFORMA").ToInt() == 1) {
            auto d = ConsultaAberta(itempedido::SqlAgrupamentoPlataforma(), {{"SEQUENCIAL_PEDIDO", pedido}});
            if (d->FieldByName("LINHAS")->AsFloat() > 0 && d->FieldByName("ATIVAS")->AsFloat() == 1)
                RecusaItem(
                    QStringLiteral("Alteração não permitida! O Pedido já foi agrupado pelo programa de "
                                   "Agrupamento de Pedidos!"),
                    true);
        } else if (ConsultaAberta(itempedido::SqlAgrupamentoGerado(), {{"SEQUENCIAL_PEDIDO", pedido}})
                       ->Fields(0)
                       ->AsFloat() > 0) {
            RecusaItem(
                QStringLiteral("Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. "
                               "É necessário Desfazer o Agrupamento para efetuar a alteração!"),
                true);
        }
    }
    // 32.
    {
        auto situacao = ConsultaAberta(itempedido::SqlSituacaoPedido(), {{"SEQUENCIAL_PEDIDO", pedido}});
        if (!situacao->IsEmpty() && situacao->Fields(0)->AsString() == QLatin1String("F"))
            RecusaItem(QStringLiteral("Alteração não permitida! O Pedido já foi faturado!"), true);
    }
    // 33. A re-invoiced item ships what it re-invoices.
    if (refaturamento && mudou("QUANTIDADE")) {
        const QString tipo = item("TIPO_UNIDADE_MEDIDA")->AsString();
        const auto r =
            itempedido::QuantidadesRefaturadas(tipo == QLatin1String("P") || tipo == QLatin1String("KG"),
                                               valor("QUANTIDADE"), valor("PESO_BRUTO"));
        item("QUANTIDADE_PESO")->SetAsFloat(r.quantidadePeso);
        item("QUANTIDADE_EXPEDIDO")->SetAsFloat(r.quantidadeExpedido);
        auto bruto = ConsultaAberta(itempedido::SqlPesoBrutoProduto(),
                                    {{"p_sequencial_produto", sequencialProduto},
                                     {"p_peso_refaturar", item("QUANTIDADE")->Value()},
                                     {"p_quantidade_refaturar", item("QUANTIDADE_EXPEDIDO")->Value()}});
        if (NumeroDe(bruto->Fields(0)->Value()) > 0)
            item("QUANTIDADE_PESO_BRUTO")->SetValue(bruto->Fields(0)->Value());
    }
    // 34. Items per invoice of a Paraguayan company.
    if (v_codigo_pais_empresa == 5860 && v_total_itens_nota > 0) {
        auto itens = ConsultaAberta(itempedido::SqlQuantidadeItensNota(),
                                    {{"sequencial_pedido", pedido},
                                     {"sequencial_item_pedido", item("SEQUENCIAL_ITEM_PEDIDO")->Value()}});
        if (itens->Fields(0)->AsFloat() > v_total_itens_nota)
            RecusaItem(QStringLiteral("Este pedido excedeu o total de ") +
                           QString::number(static_cast<qint64>(v_total_itens_nota)) +
                           QStringLiteral(" itens! Por favor, gere um novo pedido! "),
                       true);
    }
    // 35.
    if (vExigeInfPedidoCompraXML == 1) {
        if (valor("CODIGO_ITEM_PEDIDO_CLIENTE") <= 0)
            RecusaItem(
                QStringLiteral("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"),
                false, janela ? janela->edtItemPedidoCliente : nullptr);
        if (item("CODIGO_PRODUTO_CLIENTE")->AsString().isEmpty())
            RecusaItem(QStringLiteral(
                           "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!"),
                       false, janela ? janela->edtCodigoProdutoCliente : nullptr);
    }
    // 36.
    if (vExigeInfQtdeAuxiliar == 1 && item("MODO_EMBARQUE")->AsString() == QLatin1String("B") &&
        valor("QUANTIDADE_AUXILIAR") <= 0)
        RecusaItem(
            QStringLiteral("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!"),
            false, janela ? janela->DBEdit10 : nullptr);
    // 37. The grid's figures and the stored unit letter.
    const QString tipo = item("TIPO_UNIDADE_MEDIDA")->AsString();
    if (tipo == QLatin1String("P") || tipo == QLatin1String("KG"))
        item("PESO_MEDIO_ESTOQUE")->SetAsFloat(janela ? janela->xPeso : 0);
    item("QUANTIDADE_ITEM")->SetAsFloat(unidades);
    item("PESO_ITEM")->SetAsFloat(peso);
    if (tipo == QLatin1String("KG"))
        item("TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("P"));
    else if (tipo == QLatin1String("UN"))
        item("TIPO_UNIDADE_MEDIDA")->SetAsString(QStringLiteral("U"));
    // 19. The header's total takes the item now that every check passed.
    if (!Editando() && !Inserindo())
        Cabecalho().Edit();
    TField *total = Cabecalho().FieldByName(QStringLiteral("VALOR_TOTAL"));
    total->SetAsFloat(total->AsFloat() + delta);
}
