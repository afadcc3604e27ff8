#pragma once

// The re-invoicing record window with tag traceability on: company 1 traces
// tags, report 1 of order 10 re-invoices it; the reception's destinations
// and warehouses, and the user's steps of the reception and of closing.

#include "DetalheFixture.h"

#include "U_BoletimOcorrenciaDetalheRecepcao.h"
#include "U_RotinasInterface.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDatabase.h"

#include <memory>
#include <optional>

// Another user on the same database, with a client session of its own, for
// what a second user does while the first one's window is open.
struct OutroUsuario
{
    explicit OutroUsuario(testdb::TestDatabase &db)
    {
        db.addUser("OUTRO", "Senha");
        banco.SetDatabaseName(QStringLiteral("Data_Base"));
        banco.SetHandle(TDatabase::MakeHandle(db.connect("OUTRO", "Senha"), &sessao));
    }

    TSession sessao{QStringLiteral("OUTRO")};
    TDatabase banco{&sessao};
};

class RefaturamentoFixture : public DetalheFixture
{
public:
    using BoletimFixture::db;

    RefaturamentoFixture()
    {
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1");
        Boletim(1, 100, 10, "P", Passos{.refat = 1});
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET TIPO_REFATURAMENTO = 'V'");
        Destino(1, "Câmara de devolução", 5, 1);
        Almoxarifado(10, "Almoxarifado Devolução", 1);
    }

    void Destino(double id, const char *descricao, std::optional<double> camara, int ativo)
    {
        db.insert("TELVO_VEN.DESTINO_RECEPCAO_PRODUTO",
                  {{"ID_DESTINO_RECEPCAO_PRODUTO", testdb::num(id)},
                   {"DESCRICAO", testdb::text(descricao)},
                   {"ID_CAMARA", camara ? testdb::num(*camara) : dbserver::Value::null()},
                   {"ATIVO", testdb::num(ativo)}});
    }

    void Almoxarifado(double codigo, const char *nome, double empresa)
    {
        db.insert("TELVO_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", testdb::num(codigo)},
                                             {"NOME", testdb::text(nome)},
                                             {"CODIGO_EMPRESA", testdb::num(empresa)},
                                             {"ATIVO", testdb::num(1)}});
    }

    // Fills the reception dialog as the user does and confirms it.
    static void PreencheDialogo(TForm &f, const QString &destino, const QString &almoxarifado)
    {
        auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheRecepcao &>(f);
        Digita(d.EdtDestino, destino);
        Digita(d.edtAlmoxarifado, almoxarifado);
        Clica(d.SpeedButton2);
    }

    // Confirms the reception and fills its dialog with destination 1 and
    // warehouse 10.
    void Recebe(TF_BoletimOcorrenciaDetalhe &j)
    {
        dialogs.Answer(mrYes);
        ModalScript dialogo;
        dialogo.Then([](TForm &f) { PreencheDialogo(f, QStringLiteral("1"), QStringLiteral("10")); });
        Clica(j.b_RecepcaoFisica);
    }

    // A column of the rows the search window lists; back at the first row.
    static QStringList ValoresDaPesquisa(const QString &coluna)
    {
        TQuery &q = F_PesquisaGlobal5->Query;
        QStringList valores;
        for (q.First(); !q.Eof(); q.Next())
            valores << q.FieldByName(coluna)->AsString();
        q.First();
        return valores;
    }

    // The stand-in's memory database locks it whole for a reader: the lists
    // the window holds open are read to their end before another user
    // writes, as a server with row locks would not need.
    void LeAteOFim(TF_BoletimOcorrenciaDetalhe &j)
    {
        for (TDataSet *d : std::initializer_list<TDataSet *>{
                 j.MainTable, j.Q_boletim_ocorrencia_dev_item, j.Q_Pedido, j.Q_Romaneio, j.qryDocumentos,
                 j.Q_RemessaArmazem, j.Q_Temp_Boletim_Refaturamento, lista->Q_Empresa})
            if (d->Active())
                d->RecordCount();
    }

    // Closes the record window; what the actions copied into the header is
    // stored already, so its question is answered No.
    void Sai(TF_BoletimOcorrenciaDetalhe &j)
    {
        if (j.MainTable->UpdatesPending() || RegistroAlterado(j.MainTable))
            dialogs.Answer(mrNo);
        j.B_Sair->Click();
    }
};
