#pragma once

// The load of a manifest on RomaneioDetalheFixture's database (manifest 10
// of company 1, carrier 1, own transport): helpers add products, orders of
// the load with their customers and items, a transshipment manifest, a
// re-delivery, a vehicle's and a carrier's capacity; the weights and the
// orders tab read them. The removal's dialogs are answered by script.

#include "RomaneioDetalheFixture.h"

#include "U_InformarMotivoRemocaoPedido.h"
#include "U_Login_Romaneio.h"

#include "U_Login_Confirmacao.h"

#include "DBCtrls.h"
#include "TQuery.h"
#include "cxGrid.h"
#include "StdCtrls.h"

#include <string>

class RomaneioCargaFixture : public RomaneioDetalheFixture
{
protected:
    using RomaneioDetalheFixture::Altera;

    static std::string Num(double v) { return std::to_string(static_cast<long long>(v)); }

    // A product; `colunas` sets more ("PESO_BRUTO = 2").
    void Produto(double seq, const std::string &colunas = {})
    {
        db.insert("TELVO_VEN.PRODUTO",
                  {{"SEQUENCIAL_PRODUTO", testdb::num(seq)}, {"CODIGO_PRODUTO", testdb::text(Num(seq))}});
        Altera("TELVO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", seq, colunas);
    }
    // An active order of the load, numbered as its key, for customer
    // `cliente` (made when missing).
    void PedidoDaCarga(double seq, double romaneio, double cliente = 500, const std::string &colunas = {})
    {
        if (db.count("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE = " + Num(cliente)) == 0)
            db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", testdb::num(cliente)},
                                            {"RAZAO_SOCIAL", testdb::text("Cliente " + Num(cliente))}});
        Pedido(seq, romaneio,
               "SITUACAO = 'A', NUMERO_PEDIDO = " + Num(seq) + ", CODIGO_CLIENTE = " + Num(cliente) +
                   ", DATA_EMISSAO = TO_DATE('20/05/2024', 'DD/MM/YYYY')" +
                   (colunas.empty() ? "" : ", " + colunas));
    }
    // An item of the order; `colunas` sets its figures.
    void Item(double seq, double pedido, double produto, const std::string &colunas)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", testdb::num(seq)},
                                            {"SEQUENCIAL_PEDIDO", testdb::num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", testdb::num(produto)}});
        Altera("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", seq, colunas);
    }
    // A box shipped for the item.
    void Lote(double id, double item)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE",
                  {{"ID_ITEM_PEDIDO_LOTE", testdb::num(id)}, {"SEQUENCIAL_ITEM_PEDIDO", testdb::num(item)}});
    }
    // A transshipment manifest of the load of `mestre`.
    void Transbordo(double seq, double mestre)
    {
        Romaneio(seq, 1, testdb::date(2024, 5, 20, 8),
                 "TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = " + Num(mestre));
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", mestre, "POSSUI_ROMANEIO_TRANSBORDO = 1");
    }
    // The order left `deixado` to be delivered again on `novo`, for report
    // `boletim`.
    void Reentrega(double pedido, double deixado, double novo, double boletim)
    {
        Altera("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", pedido,
               "SEQUENCIAL_ROMANEIO = " + Num(novo) + ", SEQUENCIAL_ROMANEIO_ANTERIOR = " + Num(deixado) +
                   ", REENTREGA = 1");
        db.insert("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS",
                  {{"SEQUENCIAL_PEDIDO", testdb::num(pedido)},
                   {"SITUACAO", testdb::text("P")},
                   {"SEQUENCIAL_ROMANEIO", testdb::num(deixado)},
                   {"SEQUENCIAL_ROMANEIO_REENTREGA", testdb::num(novo)},
                   {"ID_BOLETIM_OCORRENCIA_DEV", testdb::num(boletim)}});
    }
    // The test user may take orders off company 1's manifests, for reason 7.
    void PermiteRemover()
    {
        db.insert("TELVO_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
                  {{"CODIGO_EMPRESA", testdb::num(1)}, {"USUARIO", testdb::text("TESTE")}});
        db.insert("TELVO_VEN.MOTIVO_REMOCAO_ROM_PEDIDO", {{"ID_MOTIVO_REMOCAO_ROM_PEDIDO", testdb::num(7)},
                                                          {"DESCRICAO", testdb::text("Sem recebimento")}});
    }

    // The orders tab's rows, "order/manifest" with "*" for a red one.
    static QStringList Linhas(TQuery &q)
    {
        QStringList linhas;
        for (int i = 0; i < q.RecordCount(); ++i)
            q.ReadRecord(i, [&] {
                linhas << q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString() + "/" +
                              q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsString() +
                              (q.FieldByName(QStringLiteral("REENTREGA_PEDIDO"))->AsInteger() ? "*" : "");
            });
        return linhas;
    }
    double Peso(TF_Romaneio_Detalhe &d, const char *campo)
    {
        return d.Q_Peso->FieldByName(QString::fromLatin1(campo))->AsFloat();
    }
    Variant RomaneioDoPedido(double pedido)
    {
        const dbserver::Value v = db.value("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE "
                                           "SEQUENCIAL_PEDIDO = " +
                                           Num(pedido));
        return v.isNull() ? Variant() : Variant(v.number);
    }

    // The password dialog gets `senha`; a wrong one is told, then the
    // dialog is cancelled.
    void RespondeLogin(const char *senha = "teste", bool certa = true)
    {
        script.Then([this, senha, certa](TForm &f) {
            auto &login = dynamic_cast<TF_Login_Romaneio &>(f);
            EXPECT_EQ(login.EDT_Usuario->Text(), QStringLiteral("TESTE"));
            EXPECT_FALSE(login.EDT_Usuario->Enabled());
            login.EDT_Senha->SetText(QString::fromLatin1(senha));
            if (!certa)
                dialogs.Answer(mrOk);
            login.B_OK->Click();
            if (!certa) {
                EXPECT_TRUE(login.isVisible()) << "a wrong password keeps the dialog open";
                EXPECT_TRUE(login.EDT_Senha->Text().isEmpty());
                login.B_Cancela->Click();
            }
        });
    }
    // The reason dialog gets reason 7 (0: cancelled); on a routed manifest
    // the question is answered `todos`.
    void RespondeMotivo(double motivo = 7, std::optional<bool> todos = std::nullopt)
    {
        script.Then([this, motivo, todos](TForm &f) {
            auto &dialogo = dynamic_cast<TF_InformarMotivoRemocaoPedido &>(f);
            if (motivo == 0) {
                dialogo.B_Cancela->Click();
                return;
            }
            dialogo.DBLKMotivo->SetKeyValue(Variant(motivo));
            if (todos)
                dialogs.Answer(*todos ? mrYes : mrNo);
            dialogo.B_OK->Click();
        });
    }
    // What the assembly's lists need: product 1, the cities 1 (Chapecó)
    // and 2 (Xaxim), the delivery sectors 1 (Oeste) and 2 (Sul).
    void PreparaMontagem()
    {
        Produto(1, "PESO_BRUTO = 2, PESO_LIQUIDO = 2, CODIGO_UNIDADE_MEDIDA = 'UN'");
        db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", testdb::num(1)},
                                       {"DESCRICAO", testdb::text("Chapecó")},
                                       {"UF", testdb::text("SC")}});
        db.insert("TELVO_FIN.CIDADE", {{"ID_CIDADE", testdb::num(2)},
                                       {"DESCRICAO", testdb::text("Xaxim")},
                                       {"UF", testdb::text("SC")}});
        db.insert("TELVO_VEN.SETOR_ENTREGA",
                  {{"ID_SETOR_ENTREGA", testdb::num(1)}, {"DESCRICAO", testdb::text("Oeste")}});
        db.insert("TELVO_VEN.SETOR_ENTREGA",
                  {{"ID_SETOR_ENTREGA", testdb::num(2)}, {"DESCRICAO", testdb::text("Sul")}});
    }
    // A customer in city `cidade` of delivery sector `setor`.
    void Cliente(double codigo, double cidade = 1, double setor = 1)
    {
        if (db.count("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE = " + Num(codigo)) == 0)
            db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", testdb::num(codigo)},
                                            {"RAZAO_SOCIAL", testdb::text("Cliente " + Num(codigo))}});
        Altera("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE", codigo,
               "CODIGO_CIDADE = " + Num(cidade) + ", ID_SETOR_ENTREGA = " + Num(setor));
    }
    // A free active order with one item, for customer `cliente`.
    void Livre(double seq, double cliente = 500, const std::string &colunas = {})
    {
        if (db.count("TELVO_FIN.CLIENTE", "CODIGO_CLIENTE = " + Num(cliente)) == 0)
            Cliente(cliente);
        PedidoDaCarga(seq, 10, cliente,
                      "SEQUENCIAL_ROMANEIO = NULL, DATA_CHEGADA = TO_DATE('19/05/2024', 'DD/MM/YYYY')" +
                          (colunas.empty() ? "" : ", " + colunas));
        Item(seq * 10, seq, 1,
             "QUANTIDADE = 5, QUANTIDADE_FATURAR = 5, VALOR_UNITARIO = 10, TIPO_UNIDADE_MEDIDA = 'U'");
    }
    static QStringList Chaves(TQuery &q, const char *campo = "SEQUENCIAL_PEDIDO")
    {
        QStringList l;
        for (int i = 0; i < q.RecordCount(); ++i)
            q.ReadRecord(i, [&] { l << q.FieldByName(QString::fromLatin1(campo))->AsString(); });
        return l;
    }
    // Selects the rows of the orders (or, with `campo`, other keys).
    static void Seleciona(TcxGridDBTableView &v, TQuery &q, const QStringList &chaves,
                          const char *campo = "SEQUENCIAL_PEDIDO")
    {
        v.ClearSelection();
        for (int r = 0; r < v.RowCount(); ++r) {
            if (v.IsGroupRow(r))
                continue;
            q.ReadRecord(v.RecordIndexOfRow(r), [&] {
                if (chaves.contains(q.FieldByName(QString::fromLatin1(campo))->AsString()))
                    v.SetRowSelected(r, true);
            });
        }
    }
    // The customer owes a receivable overdue since 10/05/2024 and the
    // company checks it; SUPERVISOR (password "chefe") may or may not let
    // such customers on.
    void Inadimplente(double cliente, bool supervisorComDireito = true)
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
        if (db.count("TELVO_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA = 5") == 0)
            db.insert("TELVO_FIN.ESPECIE_COBRANCA",
                      {{"ID_ESPECIE_COBRANCA", testdb::num(5)}, {"TIPO", testdb::text("CO")}});
        db.insert("TELVO_FIN.TITULO_RECEBER", {{"ID_TITULO_RECEBER", testdb::num(cliente)},
                                               {"CODIGO_CLIENTE", testdb::num(cliente)},
                                               {"CODIGO_EMPRESA_LOCAL", testdb::num(1)},
                                               {"ID_ESPECIE_COBRANCA", testdb::num(5)},
                                               {"DATA_VENCIMENTO", testdb::date(2024, 5, 10)}});
        if (db.count("TELVO_RH.FUNCIONARIO", "USERNAME = 'SUPERVISOR'") == 0) {
            db.addUser("SUPERVISOR", "chefe");
            db.insert("TELVO_RH.FUNCIONARIO",
                      {{"USERNAME", testdb::text("SUPERVISOR")},
                       {"PERMITE_CLIENTE_DEV_ROMANEIO", testdb::num(supervisorComDireito ? 1 : 0)}});
        }
    }
    void SupervisorConfirma()
    {
        script.Then([](TForm &form) {
            auto &d = static_cast<TF_Login_Confirmacao &>(form);
            d.Usuario->SetText(QStringLiteral("SUPERVISOR"));
            d.Senha->SetText(QStringLiteral("chefe"));
            d.B_OK->Click();
        });
    }
    std::string Usuario(double pedido)
    {
        return db
            .value("SELECT NVL(USUARIO_INCLUSAO_ROMANEIO, '-') FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO "
                   "= " +
                   Num(pedido))
            .bytes;
    }
};
