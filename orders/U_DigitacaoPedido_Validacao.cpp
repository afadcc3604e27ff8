// The order list's checks before every post of the order header: refusals
// with their message and focus, and the columns the save derives. Also the
// customer's taxpayer-registry status, asked by the checks and the record
// window.

#include "U_DigitacaoPedido.h"

#include "ConsultaPedido.h"
#include "DetalheValidacao.h"
#include "PedidoValidacao.h"
#include "PedidoRegras.h"
#include "PedidoValidacaoSQL.h"
#include "RegistroSefaz.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <utility>

namespace pedido::validacao {

// Empty or 0.
bool Vazio(const Variant &valor)
{
    return valor.IsNull() || valor.ToString().isEmpty() || (valor.IsNumeric() && valor.ToDouble() == 0);
}

} // namespace pedido::validacao

using namespace pedido::validacao;

void TF_DigitacaoPedido::RecusaGravacao(const QString &texto, TMsgDlgType tipo, const QString &foco)
{
    MessageDlg(texto, tipo, mbOKOnly);
    if (!foco.isEmpty() && DetalheValidacao)
        DetalheValidacao->FocaCampo(foco);
    Abort();
}

void TF_DigitacaoPedido::MainTableBeforePost(TDataSet *dataSet)
{
    if (vSelecao || !validarGravacaoPedido)
        return;
    pedido::DetalheValidacao *const detalhe = DetalheValidacao;
    const bool novo = dataSet->State() == dsInsert;
    const auto campo = [dataSet](const char *nome) {
        return dataSet->FieldByName(QString::fromLatin1(nome));
    };
    const auto valor = [&campo](const char *nome) { return campo(nome)->AsVariant(); };
    const auto atribui = [&campo](const char *nome, const Variant &v) { campo(nome)->SetValue(v); };
    // Changed since it was read; a new row has no stored values.
    const auto mudou = [&](const char *nome) { return !novo && !(campo(nome)->OldValue() == valor(nome)); };
    const Variant empresaLista = ComboEmpresa->KeyValue();
    const Variant cliente = valor("CODIGO_CLIENTE");
    const Variant representante = valor("CODIGO_REPRESENTANTE");
    const Variant entidadeRepresentante = valor("CODIGO_ENTIDADE_REPRESENTANTE");
    const auto permissao = [this](const char *coluna) {
        return Q_VerificaPermissao->Active() && !Q_VerificaPermissao->IsEmpty()
                   ? Q_VerificaPermissao->FieldByName(QString::fromLatin1(coluna))->AsInteger()
                   : 0;
    };
    const bool porRegiao = vFiltro_digitacao_pedido == QStringLiteral("R");
    const bool porEquipe = vFiltro_digitacao_pedido == QStringLiteral("E");

    // 1. The category must be active.
    const bool categoriaMudou = mudou("SEQUENCIAL_CATEGORIA_PEDIDO");
    if ((novo || categoriaMudou) && !CategoriaPedidoAtiva(valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToDouble())) {
        if (detalhe)
            detalhe->FocaCampo(QStringLiteral("DBEdit3"));
        Abort();
    }
    // 2. Freight kind by modality.
    atribui("TIPO_FRETE", Variant(pedido::TipoFrete(valor("CODIGO_MODALIDADE_FRETE").ToInt())));
    // 3. Every item's tax group must go to the customer's region under the new category.
    if (!novo && !valor("SEQUENCIAL_CATEGORIA_PEDIDO").IsNull() && categoriaMudou) {
        const auto itens = ConsultaAberta(pedido::SqlItensGrupoIcms(),
                                          {{"SEQUENCIAL_PEDIDO", valor("SEQUENCIAL_PEDIDO")},
                                           {"DESTINO", valor("CODIGO_REGIAO_UF")},
                                           {"CATEGORIA", valor("SEQUENCIAL_CATEGORIA_PEDIDO")}});
        QStringList produtos;
        QString grupo;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            grupo = itens->FieldByName(QStringLiteral("GRUPO_ICMS"))->AsString();
            if (itens->FieldByName(QStringLiteral("TEM_GRUPO"))->AsInteger() == 0)
                produtos << pedido::LinhaProdutoSemGrupoIcms(
                    itens->FieldByName(QStringLiteral("CODIGO_PRODUTO"))->AsString(),
                    itens->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
        }
        if (!produtos.isEmpty()) {
            Application.MessageBox(
                pedido::MensagemItensSemGrupoIcms(valor("SEQUENCIAL_CATEGORIA_PEDIDO").ToString(),
                                                  valor("CODIGO_REGIAO_UF").ToString(), grupo, produtos),
                Caption(), MB_OK | MB_ICONWARNING);
            Abort();
        }
    }
    // 4, 5. Postal code, city and IBGE code of the customer's entity, then of the customer.
    if (!cliente.IsNull()) {
        for (const bool daEntidade : {true, false}) {
            const auto endereco = ConsultaAberta(daEntidade ? pedido::SqlEnderecoEntidadeCliente()
                                                            : pedido::SqlEnderecoCliente(),
                                                 {{"CODIGO_CLIENTE", cliente}});
            if (endereco->IsEmpty())
                continue;
            endereco->Last();
            const auto lido = [&endereco](const char *nome) {
                return endereco->FieldByName(QString::fromLatin1(nome))->AsVariant();
            };
            if (const auto recusa = pedido::RecusaEndereco(
                    {lido("CEP"), lido("ID_CIDADE"), lido("CIDADE"), lido("CODIGO_MUNICIPIO_IBGE")},
                    daEntidade))
                RecusaGravacao(*recusa, mtWarning);
        }
    }
    // 6. The customer's sales region when the order has none.
    if (Vazio(valor("SEQUENCIAL_REGIAO_VENDA"))) {
        const Variant regiao = PrimeiroValor(pedido::SqlRegiaoCliente(), {{"CODIGO_CLIENTE", cliente}});
        if (Vazio(regiao))
            RecusaGravacao(pedido::RecusaClienteSemRegiao(), mtInformation);
        atribui("SEQUENCIAL_REGIAO_VENDA", regiao);
    }
    const Variant regiao = valor("SEQUENCIAL_REGIAO_VENDA");
    // 7. Reserved invoice number.
    if (detalhe && detalhe->Visivel(QStringLiteral("pnlNumeroReservado"))) {
        if (valor("NUMERO_RESERVADO_NOTA").ToDouble() > 0 && Vazio(valor("SERIE_RESERVADO_NOTA")))
            RecusaGravacao(
                QStringLiteral("O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série "
                               "está vazio! Por Favor Verifique!"),
                mtWarning);
        geraRegistroNumeroReservado();
    }
    // 8. The region must be allowed to the user.
    if (porRegiao) {
        const bool permitida = permissao("VISUALIZAR_PEDIDOS") != 0
                                   ? Existe(pedido::SqlRegiaoExiste(), {{"REGIAO", regiao}})
                                   : Existe(pedido::SqlRegiaoDoUsuario(), {{"REGIAO", regiao}});
        if (!permitida)
            RecusaGravacao(QStringLiteral("Região de Venda não permitida para o usuário! "), mtError);
    }
    // 9. Sales team: only when the list works by team.
    if (!porEquipe) {
        atribui("ID_EQUIPE_VENDA", Variant());
    } else {
        const Variant codigoEquipe = valor("CODIGO_EQUIPE_VENDA");
        if (codigoEquipe.IsNull() || codigoEquipe.ToString().isEmpty())
            RecusaGravacao(
                QStringLiteral("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique."),
                mtInformation);
        const auto equipe =
            ConsultaAberta(pedido::SqlEquipeDoUsuario(), {{"CODIGO_EQUIPE_VENDA", codigoEquipe}});
        if (equipe->IsEmpty())
            RecusaGravacao(
                QStringLiteral("O usuário \"") + UsuarioBanco() +
                    QStringLiteral("\" não possui permissão de cadastro de pedidos\rna Equipe de Venda "
                                   "informada ou a equipe de venda não existe.\r\rInforme uma Equipe "
                                   "de Venda válida!"),
                mtInformation, QStringLiteral("dbEquipeVenda"));
        const Variant idEquipe = equipe->FieldByName(QStringLiteral("ID_EQUIPE_VENDA"))->AsVariant();
        atribui("ID_EQUIPE_VENDA", idEquipe);
        atribui("DESCRICAO_EQUIPE_VENDA", equipe->FieldByName(QStringLiteral("DESCRICAO"))->AsVariant());
        if (!Existe(pedido::SqlMembroEquipe(),
                    {{"ID_EQUIPE_VENDA", idEquipe}, {"CODIGO_ENTIDADE", entidadeRepresentante}}))
            RecusaGravacao(
                QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de "
                               "Venda informada !"),
                mtWarning, QStringLiteral("DBEdit1"));
    }
    // 10.
    codigo_agente = representante.ToDouble();
    // 11. Another open order of the customer for the same delivery day.
    if (ParametroVenda(QStringLiteral("VALIDAR_DUPLICIDADE_PEDIDO")) == 1) {
        const auto duplicado =
            ConsultaAberta(pedido::SqlPedidoDuplicado(), {{"CODIGO_EMPRESA", empresaLista},
                                                          {"CODIGO_CLIENTE", cliente},
                                                          {"SEQUENCIAL_PEDIDO", valor("SEQUENCIAL_PEDIDO")},
                                                          {"DATA_ENTREGA", valor("DATA_ENTREGA")}});
        if (!duplicado->IsEmpty()) {
            if (vValidouDuplicidadePedido) {
                if (detalhe && detalhe->GravandoPedido())
                    detalhe->CancelaEFecha();
                Abort();
            }
            const QString texto =
                QStringLiteral("Esse cliente já possui pedido para a entrega no dia ") +
                DateToStr(duplicado->FieldByName(QStringLiteral("DATA_ENTREGA"))->AsDateTime()) +
                QStringLiteral(". Este pedido foi digitado em ") +
                DateToStr(duplicado->FieldByName(QStringLiteral("DATA_DIGITACAO"))->AsDateTime()) +
                QStringLiteral("! Deseja continuar?");
            if (MessageDlg(texto, mtConfirmation, mbYesNo) != mrYes) {
                vValidouDuplicidadePedido = true;
                Abort();
            }
        }
    }
    // 12, 13. Blocked customer and blocked shipping-note customer, unless the species is "CT".
    if (valor("TIPO_ESPECIE_COBRANCA").ToString() != QStringLiteral("CT")) {
        const auto bloqueio = ConsultaAberta(pedido::SqlUltimoBloqueio(), {{"CODIGO_CLIENTE", cliente}});
        if (!bloqueio->IsEmpty() &&
            bloqueio->FieldByName(QStringLiteral("TIPO"))->AsString() == QStringLiteral("B"))
            RecusaGravacao(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"),
                           mtError);
        const auto remessa = ConsultaAberta(pedido::SqlUltimoBloqueio(),
                                            {{"CODIGO_CLIENTE", valor("CODIGO_CLIENTE_REMESSA")}});
        if (!remessa->IsEmpty() &&
            remessa->FieldByName(QStringLiteral("TIPO"))->AsString() == QStringLiteral("B") &&
            remessa->FieldByName(QStringLiteral("TIPO_MOTIVO"))->AsInteger() == 7)
            RecusaGravacao(
                QStringLiteral("Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está "
                               "\"NEGATIVADO - INATIVO NA SEFAZ\"!"),
                mtError);
    }
    // 14. The customer must be the agent's.
    if (!Existe(pedido::SqlClienteDoRepresentante(),
                {{"CODIGO_CLIENTE", cliente}, {"CODIGO_REPRESENTANTE", representante}}))
        RecusaGravacao(QStringLiteral("Esse Cliente não é deste Representante!"), mtError);
    // 15. The price table's key from its number.
    const Variant tabela = PrimeiroValor(
        pedido::SqlChaveTabelaPreco(),
        {{"NUMERO_TABELA", valor("NUMERO_TABELA")},
         {"DESCENTRALIZADA", Variant(ParametroVenda(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA")))},
         {"CODIGO_EMPRESA", empresaLista}});
    atribui("SEQUENCIAL_TABELA_PRECO", tabela.IsNull() ? Variant(0) : tabela);
    // 16. Blocked price table.
    if (PrimeiroValor(pedido::SqlSituacaoTabelaPreco(),
                      {{"SEQUENCIAL_TABELA_PRECO", valor("SEQUENCIAL_TABELA_PRECO")}})
            .ToString() == QStringLiteral("B"))
        RecusaGravacao(QStringLiteral("Não é possível realizar esta operação com uma Tabela Bloqueada!"),
                       mtError);
    // 17. The table must be the agent's or the customer's.
    if (detalhe && detalhe->TabelaPrecoHabilitada() &&
        !Existe(pedido::SqlTabelaDoRepresentanteOuCliente(),
                {{"SEQUENCIAL_TABELA_PRECO", valor("SEQUENCIAL_TABELA_PRECO")},
                 {"CODIGO_REPRESENTANTE", representante},
                 {"CODIGO_CLIENTE", cliente}}))
        RecusaGravacao(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"), mtWarning);
    // 18. The payment condition's key from its code.
    atribui("SEQUENCIAL_CONDICAO_PAGAMENTO",
            PrimeiroValor(pedido::SqlChaveCondicaoPagamento(),
                          {{"CODIGO_CONDICAO_PAGAMENTO", valor("CODIGO_CONDICAO_PAGAMENTO")}}));
    const Variant condicao = valor("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // 19-21. The condition: allowed to the customer, with instalments, of the price table.
    if (!Existe(pedido::SqlCondicaoDaSituacao(), {{"CONDICAO", condicao},
                                                  {"CODIGO_CLIENTE", cliente},
                                                  {"CODIGO_EMPRESA", valor("CODIGO_EMPRESA")}}))
        RecusaGravacao(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"),
                       mtError);
    if (!Existe(pedido::SqlCondicaoTemParcelas(), {{"CONDICAO", condicao}}))
        RecusaGravacao(QStringLiteral("Esta Condição de Pagamento não possui parcelas cadastradas !"),
                       mtError);
    if (!Existe(pedido::SqlCondicaoDaTabela(),
                {{"NUMERO_TABELA", valor("NUMERO_TABELA")}, {"CONDICAO", condicao}}))
        RecusaGravacao(
            QStringLiteral(
                "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"),
            mtWarning);
    // 22. The payment species: the customer's or the agent's, permitted for the condition.
    const Variant especie = valor("ID_ESPECIE_COBRANCA");
    if (ParametroVenda(QStringLiteral("BUSCA_ESPECIE_COBRANCA_VENDA")) == 0) {
        if (detalhe && detalhe->EspeciePagamentoCliente()) {
            if (!Existe(pedido::SqlEspecieDoCliente(),
                        {{"CODIGO_CLIENTE", cliente}, {"ESPECIE", especie}, {"CONDICAO", condicao}})) {
                MessageDlg(QStringLiteral("Essa Espécie Cobrança não é autorizada para este Cliente ou não "
                                          "permitida para a Condição de Pagamento!"),
                           mtError, mbOKOnly);
                detalhe->LiberaEspeciePagamento();
                detalhe->FocaCampo(QStringLiteral("DBEdit11"));
                Abort();
            }
        } else if (!Existe(pedido::SqlEspecieDoRepresentante(), {{"CODIGO_REPRESENTANTE", representante},
                                                                 {"ESPECIE", especie},
                                                                 {"CONDICAO", condicao}})) {
            RecusaGravacao(
                QStringLiteral("Essa Espécie Cobrança não é desse Representante ou não permitida para a "
                               "Condição de Pagamento!"),
                mtError);
        }
    }
    // 23. Region rules.
    if (porRegiao) {
        const auto especies =
            ConsultaAberta(pedido::SqlEspeciesDaRegiao(), {{"REGIAO", regiao}, {"ESPECIE", especie}});
        if (especies->FieldByName(QStringLiteral("TOTAL"))->AsInteger() > 0 &&
            especies->FieldByName(QStringLiteral("DA_ESPECIE"))->AsInteger() == 0)
            RecusaGravacao(QStringLiteral("Espécie de Cobrança não permitida para esta Região de Venda! "),
                           mtError);
        const bool agenteDaRegiao = Existe(pedido::SqlRepresentanteDaRegiao(),
                                           {{"REGIAO", regiao}, {"CODIGO_ENTIDADE", entidadeRepresentante}});
        if (permissao("VISUALIZAR_PEDIDOS") != 0) {
            if (!agenteDaRegiao)
                RecusaGravacao(QStringLiteral("Este agente não é permitido para a região do cliente!"),
                               mtInformation);
            if (permissao("VISUALIZAR_REGIOES") == 0 &&
                !Existe(pedido::SqlRegiaoDoUsuarioSemBrancos(), {{"REGIAO", regiao}}))
                RecusaGravacao(
                    QStringLiteral("Região de Venda não permitida para o usuário!\rUsuário sem permissão "
                                   "de visualizar todas as regiões de venda"),
                    mtInformation);
        } else if (!agenteDaRegiao || !Existe(pedido::SqlRegiaoDoUsuario(), {{"REGIAO", regiao}})) {
            RecusaGravacao(
                QStringLiteral(
                    "Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! "),
                mtInformation);
        }
    }
    // 24. The category must be open to the agent or the customer, and to the company.
    const Variant categoria = valor("SEQUENCIAL_CATEGORIA_PEDIDO");
    const int filtroCategoria =
        BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
                   QStringLiteral("CODIGO_EMPRESA"), QString(), empresaLista)
            .ToInt();
    if (!Existe(pedido::SqlCategoriaPermitida(), {{"CATEGORIA", categoria},
                                                  {"FILTRO", Variant(filtroCategoria)},
                                                  {"CODIGO_REPRESENTANTE", representante},
                                                  {"CODIGO_CLIENTE", cliente},
                                                  {"CODIGO_EMPRESA", valor("CODIGO_EMPRESA")}})) {
        const QString quem = filtroCategoria == 0   ? QStringLiteral("Agente ou")
                             : filtroCategoria == 1 ? QStringLiteral("Cliente ou")
                                                    : QStringLiteral("Agente/Cliente! ou");
        RecusaGravacao(QStringLiteral("Categoria de Pedido inválida para o ") + quem +
                           QStringLiteral(" não permitida para a empresa do  Pedido!"),
                       mtInformation);
    }
    const auto flagsCategoria = ConsultaAberta(pedido::SqlFlagsCategoria(), {{"CATEGORIA", categoria}});
    const auto flag = [&flagsCategoria](const char *coluna) {
        return flagsCategoria->IsEmpty()
                   ? 0
                   : flagsCategoria->FieldByName(QString::fromLatin1(coluna))->AsInteger();
    };
    // 25. The customer, by its entity, must be an active customer of the agent;
    // a return of third-party goods needs the third party's warehouse.
    const Variant entidadeCliente = valor("CODIGO_ENTIDADE_CLIENTE");
    if (!Existe(pedido::SqlClienteAtivoDoRepresentante(),
                {{"CODIGO_ENTIDADE", entidadeCliente}, {"CODIGO_REPRESENTANTE", representante}}))
        RecusaGravacao(QStringLiteral("Este Cliente não pertence ao Agente informado! "), mtInformation);
    if (flag("RETORNO_BENEF_TERCEIRO") == 1 &&
        !Existe(pedido::SqlAlmoxarifadoDeTerceiro(), {{"CODIGO_ENTIDADE", entidadeCliente}}))
        RecusaGravacao(
            QStringLiteral(
                "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro ") +
                entidadeCliente.ToString() + QStringLiteral(" - ") +
                PrimeiroValor(pedido::SqlNomeEntidade(), {{"CODIGO_ENTIDADE", entidadeCliente}}).ToString(),
            mtError);
    // 26. A shipped order keeps its category's entry-consistency setting.
    const QString situacaoPed = valor("SITUACAO_PED").ToString();
    if (!novo && categoriaMudou &&
        (situacaoPed == QStringLiteral("Expedido") || situacaoPed == QStringLiteral("Em Expedição"))) {
        const Variant antiga = campo("SEQUENCIAL_CATEGORIA_PEDIDO")->OldValue();
        const auto anterior = ConsultaAberta(pedido::SqlFlagsCategoria(), {{"CATEGORIA", antiga}});
        const int consistenciaAnterior =
            anterior->IsEmpty()
                ? 0
                : anterior->FieldByName(QStringLiteral("GERA_CONSISTENCIA_ENTRADA"))->AsInteger();
        if (consistenciaAnterior != flag("GERA_CONSISTENCIA_ENTRADA"))
            RecusaGravacao(
                QStringLiteral("Não é permitido alterar a Categoria Pedido ") + antiga.ToString() +
                    QStringLiteral(" para categoria ") + categoria.ToString() +
                    QStringLiteral(", pois divergem no parâmetro Gera Consistência Entrada.\rInforme uma "
                                   "categoria com o parâmetro Gera Consistência Entrada, parametrizado "
                                   "conforme a categoria anterior, ou caso \rseja necessário gere um "
                                   "novo pedido com a categoria desejada, e transfira as caixas "
                                   "expedidas pelo programa de \"Exportação Produtos Expedidos\"."),
                mtInformation);
    }
    // 27, 28. Credit limit and limit per order, as the record window computes them.
    if (detalhe) {
        const bool perguntaCredito = novo ? valor("VALOR_TOTAL").ToDouble() != 0
                                          : mudou("VALOR_TOTAL") || mudou("CODIGO_CLIENTE") || categoriaMudou;
        const auto advertencia = [](const QString &texto) {
            Application.MessageBox(texto, QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
            Abort();
        };
        if (perguntaCredito && detalhe->UltrapassouLimiteCredito())
            advertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
        if (detalhe->UltrapassouLimitePedido())
            advertencia(QStringLiteral("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"));
        // 29. Discount caps.
        if (const auto recusa = pedido::RecusaDescontos(
                {valor("DESCONTO_PROMOCIONAL").ToDouble(), valor("DESCONTO_ESPECIAL").ToDouble(),
                 valor("DESCONTO_DUPLICATA").ToDouble()},
                {detalhe->PromocionalAte(), detalhe->EspecialAte(), detalhe->FinanceiroAte()}))
            RecusaGravacao(*recusa, mtError);
        // 30. Delivery location.
        const double local = detalhe->LocalEntrega();
        atribui("SEQUENCIAL_LOCAL_ENTREGA", local > 0 ? Variant(local) : Variant());
    }
    // 31. Commercial section of the customer.
    const auto secoes =
        ConsultaAberta(pedido::SqlSecoesDoCliente(),
                       {{"CODIGO_CLIENTE", cliente}, {"ID_SECAO_COMERCIAL", valor("ID_SECAO_COMERCIAL")}});
    if (secoes->FieldByName(QStringLiteral("TOTAL"))->AsInteger() == 0 || Vazio(valor("ID_SECAO_COMERCIAL")))
        atribui("ID_SECAO_COMERCIAL", Variant());
    else if (secoes->FieldByName(QStringLiteral("DA_SECAO"))->AsInteger() == 0)
        RecusaGravacao(QStringLiteral("Seção inválida para o cliente informado !"), mtError);
    // 32. An expired SUFRAMA registration under a category that checks it.
    if (flag("VALIDA_SUFRAMA") == 1) {
        const auto suframa = ConsultaAberta(pedido::SqlSuframaCliente(), {{"CODIGO_CLIENTE", cliente}});
        if (!suframa->IsEmpty() && !suframa->FieldByName(QStringLiteral("SUFRAMA"))->AsString().isEmpty() &&
            suframa->FieldByName(QStringLiteral("VENCIDA"))->AsInteger() == 1) {
            if (detalhe)
                detalhe->LimpaCategoriaOK();
            RecusaGravacao(
                QStringLiteral("A data de validade SUFRAMA deste cliente venceu dia ") +
                    DateToStr(suframa->FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA"))->AsDateTime()) +
                    QStringLiteral(
                        "!\rAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não "
                        "valide clientes suframa."),
                mtError);
        }
    }
    // 33. A platform order already grouped.
    if (!novo && !(detalhe && detalhe->ModificaItem()) && valor("PEDIDO_PLATAFORMA").ToInt() == 1 &&
        ValorConfiguracao(QStringLiteral("UTILIZA_PEDIDO_PLATAFORMA")).ToString() == QStringLiteral("1") &&
        PrimeiroValor(pedido::SqlDistribuicaoAgrupada(), {{"SEQUENCIAL_PEDIDO", valor("SEQUENCIAL_PEDIDO")}})
                .ToInt() == 1)
        RecusaGravacao(
            QStringLiteral(
                "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!"),
            mtError);
    // 34. An invoiced order whose e-invoice was transmitted.
    if (!novo && mudou("SITUACAO") && campo("SITUACAO")->OldValue().ToString() == QStringLiteral("F") &&
        Existe(pedido::SqlNotaTransmitida(), {{"SEQUENCIAL_PEDIDO", valor("SEQUENCIAL_PEDIDO")}}))
        RecusaGravacao(
            QStringLiteral("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!"),
            mtError);
    // 35. Export port of an indirect export.
    if (detalhe && detalhe->Visivel(QStringLiteral("Tab_Exp")) && detalhe->TemItens() &&
        flag("VENDA_EXPORTACAO_INDIRETA") > 0 && !Vazio(valor("SEQUENCIAL_PORTO")) &&
        !Existe(pedido::SqlPortoExiste(), {{"PORTO", valor("SEQUENCIAL_PORTO")}}))
        RecusaGravacao(
            QStringLiteral("ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido "
                           "com um valor válido! Por favor verifique."),
            mtWarning, QStringLiteral("DBEdit14"));
    // 36. Registry status of the customer.
    if ((novo || mudou("CODIGO_CLIENTE") || categoriaMudou) && detalhe &&
        detalhe->ativaConsultaSEFAZ(categoria.ToDouble())) {
        const QString situacao = consultaSituacaoSefazCliente(cliente.ToDouble(), empresaLista.ToDouble());
        atribui("SITUACAO_SINTEGRA", Variant(situacao));
        detalhe->MostraSituacaoSefaz(pedido::TextoSituacaoSefaz(situacao), situacao == QStringLiteral("N"));
    }
    // 37. Registry status of the shipping-note customer.
    if (novo || mudou("CODIGO_CLIENTE_REMESSA") || categoriaMudou)
        ConsultaClienteNotaRemessaSituacaoSEFAZ();
    // 38, 39. Origin, and the team of a re-invoicing order.
    marcaOrigemRefaturamento(dataSet);
    if (porEquipe && valor("ORIGEM").ToString() == QStringLiteral("R") &&
        valor("CODIGO_EQUIPE_VENDA").ToString().isEmpty())
        RecusaGravacao(QStringLiteral("Atenção! Informe a Equipe de Venda!"), mtWarning);
    // 40. Commercial agreement discounts.
    if (novo || mudou("CODIGO_EMPRESA") || mudou("CODIGO_CLIENTE") || mudou("CODIGO_REPRESENTANTE") ||
        mudou("ID_ESPECIE_COBRANCA") || mudou("SEQUENCIAL_CONDICAO_PAGAMENTO") ||
        mudou("ID_SECAO_COMERCIAL")) {
        TQuery *acordo = Q_AcordoComercial();
        acordo->Close();
        acordo->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(valor("CODIGO_EMPRESA"));
        acordo->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(cliente);
        acordo->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE"))->SetValue(representante);
        acordo->ParamByName(QStringLiteral("ID_ESPECIE_COBRANCA"))->SetValue(especie);
        acordo->ParamByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))->SetValue(condicao);
        acordo->ParamByName(QStringLiteral("ID_SECAO_COMERCIAL"))
            ->SetValue(Variant(valor("ID_SECAO_COMERCIAL").ToDouble()));
        acordo->Open();
        if (acordo->IsEmpty()) {
            atribui("CONDICAO_DESCONTO_VALOR", Variant());
            atribui("CONDICAO_DESCONTO_ACRESCER", Variant());
        } else {
            const auto lido = [acordo](const char *nome) {
                return acordo->FieldByName(QString::fromLatin1(nome))->AsVariant();
            };
            const pedido::DescontoAcordo desconto =
                pedido::DescontoDoAcordo(lido("DESCONTO_FINANCEIRO"), lido("DESCONTO_FINANCEIRO_ACRESCIDO"),
                                         lido("DESCONTO_INSTRUCAO"), lido("DESCONTO_INSTRUCAO_ACRESCIDO"));
            atribui("CONDICAO_DESCONTO_VALOR", Variant(desconto.valor));
            atribui("CONDICAO_DESCONTO_ACRESCER", Variant(desconto.acrescer));
        }
    }
    // 41. A category that asks for the return invoice.
    if (valor("NOTA_DEVOLUCAO").IsNull() && detalhe && detalhe->Visivel(QStringLiteral("pnlNotaDevolucao")))
        RecusaGravacao(
            QStringLiteral("Atenção! Categoria utilizada exige que a nota de devolução seja informada! "
                           "Por Favor verifique!"),
            mtError, QStringLiteral("DBNotaDevolucao"));
    // 42. Sales sector of the region.
    if (!Vazio(regiao))
        atribui("SEQUENCIAL_SETOR_VENDA", PrimeiroValor(pedido::SqlSetorDaRegiao(), {{"REGIAO", regiao}}));
    // 43. Network distribution switched off.
    const int distribuicaoAntes = novo ? 0 : campo("DISTRIBUICAO_REDE")->OldValue().ToInt();
    if (valor("DISTRIBUICAO_REDE").ToInt() == 0 && distribuicaoAntes == 1)
        Executa(pedido::SqlExcluiDistribuicaoRede(), {{"SEQUENCIAL_PEDIDO", valor("SEQUENCIAL_PEDIDO")}});
    // 44. Delivery date for the export layouts that need it.
    const int layout = ParametroVenda(QStringLiteral("LAYOUT_EXPORTACAO_DADOS"));
    if ((layout == 3 || layout == 5) && valor("DATA_ENTREGA").IsNull()) {
        MessageDlg(QStringLiteral("É necessário informar a data de entrega!"), mtInformation, mbOKOnly);
        if (detalhe) {
            detalhe->MarcaDataEntrega();
            detalhe->FocaCampo(QStringLiteral("AdrockDBDateTimeEdit1"));
        }
        Abort();
    }
    // 45, 46. Active customer and agent.
    if (!Vazio(cliente) &&
        EntidadeAtiva(
            PrimeiroValor(pedido::SqlEntidadeCliente(), {{"CODIGO_CLIENTE", cliente}}).ToDouble()) != 1)
        RecusaGravacao(
            QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro "
                           "de Entidades! "),
            mtError);
    if (EntidadeAtiva(
            PrimeiroValor(pedido::SqlEntidadeRepresentante(), {{"CODIGO_REPRESENTANTE", representante}})
                .ToDouble()) != 1)
        RecusaGravacao(
            QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro "
                           "de Entidades! "),
            mtError);
    // 47. Freight charged to the customer only under modality 0 or 3.
    const int modalidade = valor("CODIGO_MODALIDADE_FRETE").ToInt();
    if (modalidade != 0 && modalidade != 3 && valor("COBRAR_FRETE_VENDA").ToInt() == 1)
        RecusaGravacao(
            QStringLiteral("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO "
                           "ou TRÊS! "),
            mtError);
}

QString TF_DigitacaoPedido::consultaSituacaoSefazCliente(double codigoCliente, double codigoEmpresa)
{
    const auto documento =
        ConsultaAberta(pedido::SqlDocumentoCliente(), {{"CODIGO_CLIENTE", Variant(codigoCliente)}});
    if (documento->IsEmpty() ||
        documento->FieldByName(QStringLiteral("TIPO_PESSOA"))->AsString() != QStringLiteral("J"))
        return QStringLiteral("H");
    const QString cnpj = documento->FieldByName(QStringLiteral("CGC"))->AsString();
    int resultado = 9;
    QString xml;
    try {
        resultado = F_SEFAZ->ConsultaCNPJ(codigoEmpresa, cnpj,
                                          documento->FieldByName(QStringLiteral("UF"))->AsString());
        xml = F_SEFAZ->XMLCadastro();
    } catch (const std::exception &) {
        // A registry that fails counts as no answer.
        return QStringLiteral("N");
    }
    const QString situacao = pedido::SituacaoSefazPorResultado(resultado);
    if (situacao == QStringLiteral("N"))
        return situacao;
    Executa(pedido::SqlInsereOcorrenciaSefaz(),
            {{"CODIGO_CLIENTE", Variant(codigoCliente)},
             {"NOME_ARQUIVO", Variant(cnpj + FormatDateTime(QStringLiteral("ddmmyyyy"), TDateTime::Now()) +
                                      QStringLiteral(".xml"))},
             {"ARQUIVO", Variant(xml)}});
    if (situacao == QStringLiteral("B"))
        Executa(pedido::SqlInsereBloqueioSefaz(), {{"CODIGO_CLIENTE", Variant(codigoCliente)}});
    return situacao;
}

void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ()
{
    TField *situacao = MainTable->FieldByName(QStringLiteral("SITUACAO_SEFAZ_REMESSA"));
    const Variant remessa = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE_REMESSA"))->AsVariant();
    const Variant categoria =
        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))->AsVariant();
    if (remessa.ToDouble() > 0 && categoria.ToDouble() > 0) {
        const auto flags = ConsultaAberta(pedido::SqlFlagsCategoria(), {{"CATEGORIA", categoria}});
        const bool geraRemessa =
            !flags->IsEmpty() && flags->FieldByName(QStringLiteral("GERAR_NOTA_REMESSA"))->AsInteger() == 1;
        if (geraRemessa && DetalheValidacao && DetalheValidacao->ativaConsultaSEFAZ(categoria.ToDouble()))
            situacao->SetValue(Variant(
                consultaSituacaoSefazCliente(remessa.ToDouble(), ComboEmpresa->KeyValue().ToDouble())));
        else
            situacao->Clear();
        if (DetalheValidacao)
            DetalheValidacao->MostraRemessaNegativada(
                Existe(pedido::SqlClienteNegativadoSefaz(), {{"CODIGO_CLIENTE", remessa}}));
        return;
    }
    situacao->Clear();
    if (DetalheValidacao)
        DetalheValidacao->MostraRemessaNegativada(false);
}
