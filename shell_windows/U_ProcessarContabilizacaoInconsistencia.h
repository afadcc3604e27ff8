#pragma once

#include "C_Single_Form5.h"

#include <memory>

class MemoryPipeline;
class Report;
class TQuery;
class TDataSource;
class TcxGrid;
class TcxGridDBTableView;
struct ReportDocument;

// "Inconsistências Contábeis": the inconsistencies a failed accounting
// posting recorded, in a grid with a row count, and their printed report.
// Created for one error.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent *owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    void FormCreate(TObject *sender) override;
    // Sizes the columns to what they show.
    void FormShow(TObject *sender) override;
    // Sends the report straight to the printer.
    void B_ImprimeClick(TObject *sender);
    // The report as it prints, for the printer and for checking.
    ReportDocument GeraRelatorio();

    std::unique_ptr<TQuery> const Q_Inconsistencia;
    std::unique_ptr<TDataSource> const DS_Inconsistencia;
    TcxGrid *const cxGrid1;                        // the grid of recorded inconsistencies (Q_Inconsistencia)
    TcxGridDBTableView *const cxGrid1DBTableView1; // its view: company, date, key, kind, document, text
    TSpeedButton *const B_Imprime;

    QString sEmpresaContabil;
    QString sPeriodoContabil;
};
