/*
 * Builds and binds the controls of windows that show a record without editing it. Tables of
 * captions, field names and sizes become labels, data-aware texts and grid columns, so a window
 * describes its layout as data. The texts are created with a field but no source;
 * LigaCamposDeLeitura connects them afterwards and must run once they exist. Grid views start
 * read-only, and EditavelSoNaColuna can then open a single column.
 */
#include "CamposLeitura.h"

#include "CriaControle.h"

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace romaneio {

TGroupBox *Grupo(TComponent *owner, TWinControl *parent, const char *nome, const QString &titulo, int topo,
                 int altura)
{
    auto *g = CriaControle<TGroupBox>(owner, parent, nome, 6, topo, 788, altura);
    g->SetCaption(titulo);
    return g;
}

void CriaCamposDeLeitura(TComponent *owner, TWinControl *parent, std::span<const CampoDeLeitura> campos)
{
    // Each field takes 36 pixels of height: at topo 10 the caption covers 10 to 26 and the value
    // 26 to 46.
    for (const CampoDeLeitura &c : campos) {
        auto *rotulo = new TLabel(owner, parent);
        rotulo->SetCaption(QString::fromUtf8(c.rotulo));
        rotulo->SetBounds(c.esquerda, c.topo, c.largura, 16);
        auto *texto = new TDBText(owner, parent);
        texto->SetName(QStringLiteral("txt") + QString::fromLatin1(c.campo));
        texto->SetBounds(c.esquerda, c.topo + 16, c.largura, 20);
        texto->SetDataField(QString::fromLatin1(c.campo));
    }
}

void LigaCamposDeLeitura(QObject *janela, TDataSource *source)
{
    // The search goes down through nested children, so texts inside group boxes are reached, as
    // are those not made by CriaCamposDeLeitura.
    for (TDBText *texto : janela->findChildren<TDBText *>())
        texto->SetDataSource(source);
}

void CriaColunasDeLeitura(TcxGridDBTableView *view, std::span<const ColunaDeLeitura> colunas)
{
    view->BeginUpdate();
    for (const ColunaDeLeitura &coluna : colunas) {
        TcxGridDBColumn *c = view->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
    }
    view->SetEditing(false);
    view->EndUpdate();
}

TcxGridDBTableView *CriaVisaoDeLeitura(TcxGrid *grid, TComponent *owner, TDataSource *source,
                                       std::span<const ColunaDeLeitura> colunas)
{
    auto *v = new TcxGridDBTableView(grid, owner);
    v->SetName(grid->Name() + QStringLiteral("DBTableView1"));
    v->SetDataSource(source);
    CriaColunasDeLeitura(v, colunas);
    return v;
}

void EditavelSoNaColuna(TcxGridDBTableView *view, const char *campo)
{
    // The view was created with editing off, so it has to be switched on as well; the other
    // columns are closed first, and a name that matches no column leaves them all closed.
    const QString nome = QString::fromLatin1(campo);
    for (int i = 0; i < view->ColumnCount(); ++i)
        view->Columns(i)->SetEditing(view->Columns(i)->FieldName() == nome);
    view->SetEditing(true);
}

void AbreDoRegistro(TQuery &detalhe, TDataSet *registro, const char *campo)
{
    // One name serves as both the parameter of the detail's SQL and the field of the master
    // record, so the two must be spelled alike. The query is closed before its parameter changes,
    // so that Open runs it again with the new key.
    const QString nome = QString::fromLatin1(campo);
    detalhe.Close();
    detalhe.ParamByName(nome)->SetValue(registro ? registro->FieldByName(nome)->Value() : Variant());
    detalhe.Open();
}

} // namespace romaneio
