// The order list's steps around the header's insert: the key and defaults
// of a new order, the numbering occurrence, the re-invoicing origin.

#include "U_DigitacaoPedido.h"

#include "PedidoSQL.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "TField.h"
#include "TQuery.h"

namespace {

void Atribui(TDataSet *dataSet, const char *campo, const Variant &valor)
{
    dataSet->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
}

} // namespace

void TF_DigitacaoPedido::marcaOrigemRefaturamento(TDataSet *dataSet)
{
    if (origem == QStringLiteral("BO"))
        Atribui(dataSet, "ORIGEM", Variant(QStringLiteral("R")));
}

void TF_DigitacaoPedido::MainTableAfterInsert(TDataSet *dataSet)
{
    // A failed step (a missing sequence) leaves no half-started row behind.
    try {
        Log.clear();
        const Variant empresa = ComboEmpresa->KeyValue();
        QString sequencia = BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("SQ_PEDIDO"),
                                       QStringLiteral("CODIGO_EMPRESA"), QString(), empresa)
                                .ToString()
                                .trimmed();
        if (sequencia.isEmpty())
            sequencia = QStringLiteral("Telvo_Ven.SQ_Pedido");
        const double chave = ProximoSequencial(sequencia);
        Atribui(dataSet, "SEQUENCIAL_PEDIDO", Variant(chave));
        vExibirQtdeNegociadaMixProduto = false;
        vQtdeNegociadaPorItem = false;
        Atribui(dataSet, "CODIGO_EMPRESA", empresa);
        Atribui(dataSet, "USUARIO_DIGITACAO", Variant(UsuarioBanco()));
        // A region text that is no whole number gives region 0; the save
        // then takes the customer's.
        bool regiaoInteira = false;
        const int regiao = RegVenda().toInt(&regiaoInteira);
        Atribui(dataSet, "SEQUENCIAL_REGIAO_VENDA", Variant(regiaoInteira ? regiao : 0));
        const QString equipe = EqpVenda();
        if (vFiltro_digitacao_pedido == QStringLiteral("E") && !equipe.isEmpty() &&
            equipe != QStringLiteral("0")) {
            Atribui(dataSet, "CODIGO_EQUIPE_VENDA", Variant(equipe));
            Atribui(dataSet, "ID_EQUIPE_VENDA",
                    BuscaValor(QStringLiteral("TELVO_VEN.EQUIPE_VENDA"), QStringLiteral("ID_EQUIPE_VENDA"),
                               QStringLiteral("CODIGO_EQUIPE_VENDA"), QString(), Variant(equipe)));
            Atribui(dataSet, "DESCRICAO_EQUIPE_VENDA", Variant(QStringLiteral("-")));
        }
        const TDateTime agora = DataHoraServidor();
        const TDateTime hoje = agora.DatePart();
        const TDateTime inicio = Data->DateTime().DatePart();
        Atribui(dataSet, "MERCADO", Variant(QStringLiteral("I")));
        Atribui(dataSet, "SITUACAO", Variant(QStringLiteral("A")));
        Atribui(dataSet, "DATA_CHEGADA", Variant(hoje));
        Atribui(dataSet, "CRIACAO", Variant(agora));
        Atribui(dataSet, "DATA_EMISSAO", Variant(inicio > hoje ? inicio : hoje));
        Atribui(dataSet, "NUMERO_PEDIDO", Variant(chave));
        Atribui(dataSet, "ORDEM_CARREGAMENTO", Variant(0));
        Atribui(dataSet, "TIPO_FRETE", Variant(QStringLiteral("C")));
        for (const char *zero :
             {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
              "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
            Atribui(dataSet, zero, Variant(0));
        Atribui(dataSet, "SITUACAO_PED", Variant(QStringLiteral("Incompleto")));
        if (Q_Empresa->Active() && Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), empresa))
            Atribui(dataSet, "CODIGO_MODALIDADE_FRETE",
                    Q_Empresa->FieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE"))->AsVariant());
        Atribui(dataSet, "DESCRICAO_CARTAO_SITUACAO", Variant(QStringLiteral("Aguardando geração do link.")));
        if (origem == QStringLiteral("BO") && CODIGO_CLIENTE_REFATURAMENTO > 0)
            Atribui(dataSet, "CODIGO_ENTIDADE_CLIENTE", Variant(CODIGO_CLIENTE_REFATURAMENTO));
        marcaOrigemRefaturamento(dataSet);
        if (v_controla_numeracao_pedido == 1) {
            // Written when the order is started: it stays when the order is abandoned.
            const auto ocorrencia = ModuleQuery(pedido::SqlInsereOcorrenciaPedido());
            ocorrencia->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(chave));
            ocorrencia->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(empresa);
            ocorrencia->ExecSQL();
        }
    } catch (...) {
        dataSet->Cancel();
        throw;
    }
}
