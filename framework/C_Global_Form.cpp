/*
 * Forwards construction to TForm and closes the window on B_SairClick.
 */
#include "C_Global_Form.h"

TF_Global_Form::TF_Global_Form(TComponent *owner) : TForm(owner) {}

void TF_Global_Form::B_SairClick(TObject *)
{
    Close();
}
