// The record window's warehouse storage shipment: a warehouse report
// ("Remessa Armazenagem") picks its warehouse, and one button turns the
// sales order's unreturned tags into items, receives them, makes a released
// shipment and puts the tags on its order, or undoes all of it. The runs
// commit in stages (the blocks and the header save commit on their own), so
// a failure undoes by hand what had already been committed.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimArmazemSQL.h"
#include "BoletimLiberacao.h"
#include "BoletimLiberacaoSQL.h"
#include "BoletimRecepcaoSQL.h"
#include "BoletimRefaturamentoSQL.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "UiExceptions.h"
#include "cxGrid.h"

namespace {

const std::pair<const char *, const char *> ColunasVisaoRemessa[] = {
    {"DESCRICAO_SITUACAO", "Situação"},
    {"ID_REMESSA_ARMAZENAGEM", "Remessa"},
    {"DATA_EXPEDICAO", "Data"},
    {"DESCRICAO_ARMAZEM", "Armazem"},
    {"DATA_LIBERACAO_EXPEDICAO", "Expedição"},
    {"SEQUENCIAL_ROMANEIO", "Romaneio"},
    {"SEQUENCIAL_PEDIDO", "Pedido"},
    {"NOTA_SAIDA", "Nota Saída"},
    {"PESO", "Peso Líquido"},
    {"QTDE_CAIXAS", "Caixas"},
    {"VALOR_TOTAL", "Valor Total"},
};

const QString TextoGerarRemessa = QStringLiteral("Gerar Remessa Armazenagem");
const QString TextoDesfazerRemessa = QStringLiteral("Desfazer Remessa Armazenagem");

// A statement of the warehouse runs with its parameters bound by name.
std::unique_ptr<TQuery> ComandoArmazem(const QString &sql,
                                       std::initializer_list<std::pair<const char *, Variant>> parametros)
{
    auto q = ModuleQuery(sql);
    for (const auto &[nome, valor] : parametros)
        q->ParamByName(QString::fromLatin1(nome))->SetValue(valor);
    return q;
}

void ExecutaArmazem(const QString &sql, std::initializer_list<std::pair<const char *, Variant>> parametros)
{
    ComandoArmazem(sql, parametros)->ExecSQL();
}

std::unique_ptr<TQuery> AbreArmazem(const QString &sql,
                                    std::initializer_list<std::pair<const char *, Variant>> parametros)
{
    auto q = ComandoArmazem(sql, parametros);
    q->Open();
    return q;
}

[[noreturn]] void FalhaArmazem(const QString &texto)
{
    throw Exception(texto);
}

// Runs a block of the shipment's package; a failure raises `prefixo`, a
// carriage return and the database's text.
void PacoteRemessa(const QString &sql, double remessa, const QString &prefixo)
{
    try {
        ExecutaArmazem(sql, {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)}});
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        FalhaArmazem(prefixo + QLatin1Char('\r') + ExceptionMessage(e));
    }
}

// A compensation step: what it cannot undo stays, the run's own error is
// the one the user reads.
template <typename Passo> void TentaDesfazer(Passo passo)
{
    try {
        passo();
    } catch (...) {
    }
}

} // namespace

void TF_BoletimOcorrenciaDetalhe::CriaArmazem()
{
    btnArmazem = CriaControle<TSpeedButton>(this, pnlArmazem, "btnArmazem", 152, 7, 24, 22);
    btnArmazem->SetCaption(QStringLiteral("..."));
    txtArmazem->SetLeft(182);
    edtArmazem->OnExit = [this](TObject *s) { edtArmazemExit(s); };
    edtArmazem->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) {
        edtArmazemKeyDown(s, key, shift);
    };
    btnArmazem->OnClick = [this](TObject *s) { btnArmazemClick(s); };
    btnGerarRemessaArmazenagem->OnClick = [this](TObject *s) { btnGerarRemessaArmazenagemClick(s); };
    Q_RemessaArmazem->AfterOpen = [this](TDataSet *d) { Q_RemessaArmazemAfterOpen(d); };
    // The shipment's order is released, and undone, as the report's release does.
    LiberaPedidoRefaturamento = [](double idBoletim, double cliente, double pedido, const QString &terminal) {
        boletim::GeraLiberacao({idBoletim, cliente, pedido, terminal});
    };
    DesfazLiberacaoRefaturamento = [](double idBoletim) { boletim::DesfazLiberacao(idBoletim); };

    cxGridRemessa = CriaControle<TcxGrid>(this, gbRefaturamento, "cxGridRemessa", 0, 34, 890, 140);
    cxGridRemessa->SetAlign(alClient);
    cxGridRemessaDBTableView1 = new TcxGridDBTableView(cxGridRemessa, this);
    cxGridRemessaDBTableView1->SetName(QStringLiteral("cxGridRemessaDBTableView1"));
    cxGridRemessaDBTableView1->SetDataSource(DS_RemessaArmazem);
    cxGridRemessaDBTableView1->BeginUpdate();
    for (const auto &[campo, titulo] : ColunasVisaoRemessa) {
        TcxGridDBColumn *c = cxGridRemessaDBTableView1->CreateColumn();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetCaption(QString::fromUtf8(titulo));
        c->SetWidth(90);
    }
    cxGridRemessaDBTableView1->SetEditing(false);
    cxGridRemessaDBTableView1->OnDblClick = [this](TObject *s) { SpeedButton5Click(s); };
    cxGridRemessaDBTableView1->EndUpdate();
    cxGridRemessa->SetVisible(false);
}

void TF_BoletimOcorrenciaDetalhe::MostraVisaoRemessa(bool remessa)
{
    cxGrid2->SetVisible(!remessa);
    cxGridRemessa->SetVisible(remessa);
}

void TF_BoletimOcorrenciaDetalhe::ReabreRemessaArmazem()
{
    Q_RemessaArmazem->Close();
    Q_RemessaArmazem->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))
        ->SetAsFloat(MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat());
    Q_RemessaArmazem->Open();
}

void TF_BoletimOcorrenciaDetalhe::Q_RemessaArmazemAfterOpen(TDataSet *dataSet)
{
    dataSet->FieldByName(QStringLiteral("PESO"))->DisplayFormat = QStringLiteral(",0.000");
    dataSet->FieldByName(QStringLiteral("VALOR_TOTAL"))->DisplayFormat = QStringLiteral(",0.00");
    if (!MainTable || !DBChkRefaturamento->isChecked() ||
        Campo(QStringLiteral("TIPO_REFATURAMENTO")) != QLatin1String("A"))
        return;
    // The kind and the warehouse belong to a report without a shipment; the
    // shipment, once made, is what "Altera Item" opens.
    const bool temRemessa = !dataSet->IsEmpty();
    DBRG_TipoRefaturamento->SetEnabled(!temRemessa);
    HabilitaPar(edtArmazem, btnArmazem, !temRemessa);
    SpeedButton5->SetEnabled(temRemessa);
}

void TF_BoletimOcorrenciaDetalhe::edtArmazemExit(TObject *)
{
    if (!Editando())
        return;
    TField *descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO_ARMAZEM"));
    if (edtArmazem->Text().trimmed().isEmpty()) {
        descricao->Clear();
        return;
    }
    auto nome = AbreArmazem(boletim::SqlNomeArmazem(),
                            {{"ID_ARMAZEM_EXPORTACAO",
                              MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->Value()}});
    if (nome->IsEmpty()) {
        MessageDlg(QStringLiteral("Atenção! Armazem não localizado. Por favor verifique."), mtWarning,
                   mbOKOnly);
        descricao->Clear();
        if (edtArmazem->CanFocus())
            edtArmazem->SetFocus();
        Abort();
    }
    descricao->SetValue(nome->FieldByName(QStringLiteral("NOME"))->Value());
}

void TF_BoletimOcorrenciaDetalhe::edtArmazemKeyDown(TObject *, int &key, TShiftState)
{
    if (key == VK_F3)
        btnArmazemClick(btnArmazem);
}

void TF_BoletimOcorrenciaDetalhe::btnArmazemClick(TObject *)
{
    if (!btnArmazem->Enabled())
        return;
    if (edtArmazem->CanFocus())
        edtArmazem->SetFocus();
    PesquisaERetorna(edtArmazem, boletim::SqlPesquisaArmazem(), {}, 2, {},
                     QStringLiteral("ID_ARMAZEM_EXPORTACAO"), [this] { edtArmazemExit(edtArmazem); });
}

void TF_BoletimOcorrenciaDetalhe::btnGerarRemessaArmazenagemClick(TObject *)
{
    GravaAutomatico();
    if (btnGerarRemessaArmazenagem->Caption() == TextoGerarRemessa) {
        if (MessageDlg(QStringLiteral("Confirma a Geração da Remessa Armazenagem?"), mtConfirmation,
                       mbYesNo) == mrYes)
            gerarRemessaArmazenagem();
    } else if (MessageDlg(QStringLiteral("Desfazer a Remessa Armazenagem?"), mtConfirmation, mbYesNo) ==
               mrYes) {
        desfazerRemessaArmazenagem();
    }
}

void TF_BoletimOcorrenciaDetalhe::gerarRemessaArmazenagem()
{
    TDatabase &db = MainTable->Database();
    const double id = IdBoletim();
    const Variant empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    double remessa = 0;
    bool recebido = false;
    QList<double> itensAntes;
    for (auto itens = AbreArmazem(boletim::SqlItensDoBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
         !itens->Eof(); itens->Next())
        itensAntes << itens->Fields(0)->AsFloat();
    try {
        if (!db.InTransaction())
            db.StartTransaction();
        const double armazem = MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->AsFloat();
        if (armazem == 0)
            FalhaArmazem(QStringLiteral("Atenção! É obrigatório informar o Armazem. Por favor verifique."));
        const Variant cliente =
            AbreArmazem(boletim::SqlClienteArmazem(), {{"ID_ARMAZEM_EXPORTACAO", Variant(armazem)}})
                ->FieldByName(QStringLiteral("CODIGO_CLIENTE"))
                ->Value();
        if (cliente.IsNull())
            FalhaArmazem(
                QStringLiteral("Atenção! Código Cliente do Armazem não localizado. Por favor verifique."));

        // Every tag of the order not yet returned becomes an item.
        const Variant motivo =
            MainTable->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->Value();
        ExecutaArmazem(
            boletim::SqlInsereTemp(),
            {{"SELECIONADO", Variant(1.0)},
             {"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)},
             {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", Variant()},
             {"SEQUENCIAL_PEDIDO", MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value()},
             {"CODIGO_MOTIVO_DEVOLUCAO", motivo},
             {"CODIGO_CLIENTE_DESTINO", cliente}});
        TQuery *etiquetas = Q_Temp_Boletim_Refaturamento;
        etiquetas->Close();
        etiquetas->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->SetAsFloat(id);
        etiquetas->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"))->Clear();
        etiquetas->ParamByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO"))->SetValue(motivo);
        etiquetas->ParamByName(QStringLiteral("CODIGO_CLIENTE_DESTINO"))->SetValue(cliente);
        etiquetas->Open();
        ExecutaArmazem(
            boletim::SqlInsereBoletimItem(),
            {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM",
              etiquetas->IsEmpty()
                  ? Variant()
                  : etiquetas->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV_ITEM"))->Value()}});
        ReabreItens();
        if (Q_boletim_ocorrencia_dev_item->IsEmpty())
            FalhaArmazem(
                QStringLiteral("Atenção! Não forma encontrados itens devolvidos. Por favor verifique."));
        if (Campo(QStringLiteral("OPERACAO")) == QLatin1String("I") && RefaturamentoRastreado() &&
            !AbreArmazem(boletim::SqlEtiquetaNaoSelecionada(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}})
                 ->IsEmpty())
            FalhaArmazem(QStringLiteral("Atenção! Não é possível gerar a Recepção Física pois a devolução "
                                        "está marcada como \"Integral\" "
                                        "e ainda existem etiquetas a serem selecionadas!"));

        const Variant notaEntrada = BuscaValor(QStringLiteral("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"),
                                               QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                               QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), {}, Variant(id));
        auto parametros = AbreArmazem(boletim::SqlParametroVendas(), {{"CODIGO_EMPRESA", empresa}});
        const Variant almoxarifado =
            parametros->IsEmpty()
                ? Variant()
                : parametros->FieldByName(QStringLiteral("ALMOXARIFADO_DEVOLUCAO"))->Value();
        if (almoxarifado.IsNull())
            FalhaArmazem(QStringLiteral(
                "Atenção! É necessário configurar o Almoxarifado Padrão de Devolução. Por favor verifique."));
        const Variant destino =
            parametros->FieldByName(QStringLiteral("ID_DESTINO_RECEPCAO_PRODUTO"))->Value();
        if (destino.IsNull())
            FalhaArmazem(
                QStringLiteral("Atenção! É necessário configurar o Destino Recepção Produto Padrão de "
                               "Devolução para o Almoxarifado Padrão de Devolução. Por favor verifique."));

        ExecutaArmazem(boletim::SqlGeraRecepcao(),
                       {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)},
                        {"CODIGO_CLIENTE", MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value()},
                        {"ID_DESTINO_DEVOLUCAO", destino},
                        {"CODIGO_ALMOXARIFADO", almoxarifado},
                        {"SEQUENCIAL_NOTA_ENTRADA",
                         !notaEntrada.IsNull() && notaEntrada.ToDouble() > 0 ? notaEntrada : Variant()}});
        recebido = true;
        ReabreItens();

        const double nova = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_REMESSA_ARMAZENAGEM"));
        ExecutaArmazem(boletim::SqlInsereRemessa(),
                       {{"ID_REMESSA_ARMAZENAGEM", Variant(nova)},
                        {"ID_ARMAZEM_EXPORTACAO", Variant(armazem)},
                        {"DATA_EXPEDICAO", Variant(DataHoraServidor().DatePart())},
                        {"CODIGO_EMPRESA_ARMAZENAGEM", empresa}});
        remessa = nova;
        ExecutaArmazem(boletim::SqlInsereItensRemessa(), {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)},
                                                          {"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});

        if (!Editando())
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(remessa);
        Grava();
        Altera();

        PacoteRemessa(boletim::SqlLiberaRemessa(), remessa,
                      QStringLiteral("Problemas ao Liberar a Remessa para expedição !"));
        ReabreRemessaArmazem();
        for (Q_RemessaArmazem->First(); !Q_RemessaArmazem->Eof(); Q_RemessaArmazem->Next())
            LiberaPedidoRefaturamento(
                id, cliente.ToDouble(),
                Q_RemessaArmazem->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), NomeEstacao());
        if (db.InTransaction())
            db.Commit();
    } catch (const std::exception &e) {
        if (db.InTransaction())
            db.Rollback();
        if (recebido)
            CompensaRemessa(remessa, itensAntes);
        else
            TentaDesfazer([&] {
                ExecutaArmazem(boletim::SqlDesfazRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
            });
        ReabreItens();
        ReabreRemessaArmazem();
        if (!dynamic_cast<const EAbort *>(&e))
            MessageDlg(ExceptionMessage(e), mtError, mbOKOnly);
        return;
    }
    btnGerarRemessaArmazenagem->SetCaption(TextoDesfazerRemessa);
    ReabreRemessaArmazem();
    atualizaPendenteRefaturamento();
}

void TF_BoletimOcorrenciaDetalhe::CompensaRemessa(double remessa, const QList<double> &itensAntes)
{
    const double id = IdBoletim();
    const Variant chave(remessa);
    const QString situacao =
        BuscaValor(QStringLiteral("TELVO_VEN.REMESSA_ARMAZENAGEM"), QStringLiteral("SITUACAO"),
                   QStringLiteral("ID_REMESSA_ARMAZENAGEM"), {}, chave)
            .ToString();
    if (remessa > 0 && situacao == QLatin1String("L")) {
        TentaDesfazer([&] { DesfazLiberacaoRefaturamento(id); });
        TentaDesfazer([&] {
            ExecutaArmazem(boletim::SqlDesfazLiberacaoRemessa(), {{"ID_REMESSA_ARMAZENAGEM", chave}});
        });
    }
    TentaDesfazer([&] {
        if (remessa <= 0)
            return;
        if (MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat() != remessa &&
            BuscaValor(QStringLiteral("TELVO_VEN.BOLETIM_OCORRENCIA_DEV"),
                       QStringLiteral("ID_REMESSA_ARMAZENAGEM"), QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"),
                       {}, Variant(id))
                    .ToDouble() != remessa)
            return;
        if (!Editando())
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->Clear();
        Grava();
        Altera();
    });
    TentaDesfazer([&] {
        if (remessa <= 0)
            return;
        ExecutaArmazem(boletim::SqlExcluiItensRemessa(), {{"ID_REMESSA_ARMAZENAGEM", chave}});
        ExecutaArmazem(boletim::SqlExcluiRemessa(), {{"ID_REMESSA_ARMAZENAGEM", chave}});
    });
    // The reception goes first: its lines hold the items.
    TentaDesfazer([&] {
        ExecutaArmazem(boletim::SqlDesfazRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
    });
    TentaDesfazer([&] {
        for (auto itens =
                 AbreArmazem(boletim::SqlItensDoBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
             !itens->Eof(); itens->Next()) {
            const double item = itens->Fields(0)->AsFloat();
            if (!itensAntes.contains(item))
                ExecutaArmazem(
                    QStringLiteral("DELETE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                                   "WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :ID_BOLETIM_OCORRENCIA_DEV_ITEM"),
                    {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", Variant(item)}});
        }
    });
}

void TF_BoletimOcorrenciaDetalhe::desfazerRemessaArmazenagem()
{
    TDatabase &db = MainTable->Database();
    const double id = IdBoletim();
    const double remessa = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    bool cabecalhoLimpo = false;
    try {
        if (!db.InTransaction())
            db.StartTransaction();
        auto nota = AbreArmazem(boletim::SqlNotaSaidaViva(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
        if (!nota->IsEmpty())
            FalhaArmazem(
                QStringLiteral("Não é possível desfazer a Liberação para o Faturamento pois os Pedidos já "
                               "foram Faturados! Nota Saida ") +
                nota->FieldByName(QStringLiteral("NOTA_SAIDA"))->AsString() +
                QStringLiteral(" com Data Faturamento: ") +
                nota->FieldByName(QStringLiteral("DATA_EMISSAO"))->AsString());
        DesfazLiberacaoRefaturamento(id);
        if (!Editando())
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->Clear();
        Grava();
        Altera();
        cabecalhoLimpo = true;
        PacoteRemessa(boletim::SqlDesfazLiberacaoRemessa(), remessa,
                      QStringLiteral("Problemas ao cancelar a liberação da expedição!"));
        ExecutaArmazem(boletim::SqlExcluiItensRemessa(), {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)}});
        ExecutaArmazem(boletim::SqlExcluiRemessa(), {{"ID_REMESSA_ARMAZENAGEM", Variant(remessa)}});
        ExecutaArmazem(boletim::SqlDesfazRecepcao(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
        ExecutaArmazem(boletim::SqlExcluiItensBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(id)}});
    } catch (const std::exception &e) {
        if (db.InTransaction())
            db.Rollback();
        // The shipment and its order stay; the header points at them again so
        // that the undo can be tried once more.
        if (cabecalhoLimpo)
            TentaDesfazer([&] {
                if (!Editando())
                    MainTable->Edit();
                MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(remessa);
                Grava();
                Altera();
            });
        ReabreRemessaArmazem();
        ReabreItens();
        if (!dynamic_cast<const EAbort *>(&e))
            MessageDlg(ExceptionMessage(e), mtError, mbOKOnly);
        return;
    }
    ReabreRemessaArmazem();
    ReabreItens();
    btnGerarRemessaArmazenagem->SetCaption(TextoGerarRemessa);
}
