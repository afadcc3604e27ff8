#pragma once

#include "DBGrids.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "cxGrid.h"

#include <QString>

#include <memory>
#include <vector>

// An in-memory dataset with the fields a listing test needs, shown by the
// grid kind under test.
struct CampoTeste
{
    QString Nome;
    TFieldType Tipo = ftString;
    int Largura = 100;
    bool Visivel = true;
};

class DadosListagem
{
public:
    explicit DadosListagem(const std::vector<CampoTeste> &campos, int linhas = 3) : Campos(campos)
    {
        for (const CampoTeste &c : campos)
            Dados.FieldDefs->Add(c.Nome, c.Tipo, c.Tipo == ftString ? 40 : 0);
        Dados.CreateDataSet();
        for (int row = 1; row <= linhas; ++row) {
            Dados.Append();
            for (const CampoTeste &c : campos) {
                TField *field = Dados.FieldByName(c.Nome);
                if (c.Tipo == ftString)
                    field->SetAsString(QStringLiteral("%1 %2").arg(c.Nome).arg(row));
                else if (c.Tipo == ftDateTime)
                    field->SetAsDateTime(TDateTime::EncodeDate(2026, 3, (row - 1) % 28 + 1));
                else if (c.Tipo == ftInteger)
                    field->SetAsInteger(row);
                else
                    field->SetAsFloat(row * 10.5);
            }
            Dados.Post();
        }
        Fonte.SetDataSet(&Dados);
    }

    // With `colunasDesenhadas` false the grid has no columns of its own: it
    // shows the visible fields (a field of Visivel false is hidden), each
    // as wide as the user left it.
    std::unique_ptr<TDBGrid> GradeDados(bool comFonte = true, bool colunasDesenhadas = true)
    {
        auto grid = std::make_unique<TDBGrid>(nullptr);
        if (!colunasDesenhadas) {
            for (const CampoTeste &c : Campos)
                Dados.FieldByName(c.Nome)->Visible = c.Visivel;
            if (comFonte)
                grid->SetDataSource(&Fonte);
            int shown = 0;
            for (const CampoTeste &c : Campos)
                if (c.Visivel)
                    grid->setColumnWidth(shown++, c.Largura);
            return grid;
        }
        if (comFonte)
            grid->SetDataSource(&Fonte);
        for (const CampoTeste &c : Campos) {
            TColumn *column = grid->Columns()->Add();
            column->SetFieldName(c.Nome);
            column->SetTitle(QStringLiteral("Título ") + c.Nome);
            column->SetWidth(c.Largura);
            column->SetVisible(c.Visivel);
        }
        return grid;
    }

    // A table view (or a banded view, with every column in one band).
    template <class View> View *Visao(TcxGrid &grid, bool comFonte = true)
    {
        auto *view = new View(&grid, nullptr);
        if constexpr (std::is_same_v<View, TcxGridDBBandedTableView>)
            view->AddBand(QStringLiteral("Banda"));
        if (comFonte)
            view->SetDataSource(&Fonte);
        for (const CampoTeste &c : Campos) {
            TcxGridDBColumn *column = view->CreateColumn();
            column->SetFieldName(c.Nome);
            column->SetCaption(QStringLiteral("Título ") + c.Nome);
            column->SetWidth(c.Largura);
            column->SetVisible(c.Visivel);
        }
        return view;
    }

    std::vector<CampoTeste> Campos;
    TClientDataSet Dados;
    TDataSource Fonte{nullptr};
};
