#pragma once

#include "C_Global_Form.h"
#include "SingleWindow.h"

// The older single-window base of the load-manifest sub-windows: as
// TF_Single_Form5, but only a data grid is treated apart on Enter (a memo
// and the grid pack's grids move on too).
class TF_Single_Form : public TSingleWindow<TF_Global_Form>
{
    Q_OBJECT
public:
    explicit TF_Single_Form(TComponent *owner = nullptr);
};
