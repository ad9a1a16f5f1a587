// SPDX-License-Identifier: MIT
// The main window: an entry field, three buttons and the three result lines
// they write the entry into, in base 2, 8 and 16.
#pragma once

#include "Forms.h"
#include "ui_Unit1.h"

// The controls are the fields of Ui::TForm1, created from Unit1.ui.
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public slots: // bound by name to the buttons by the form description
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
};

extern TForm1 *Form1;
