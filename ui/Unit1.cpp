// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "conversion.h"

TForm1 *Form1 = nullptr;

namespace {
// An invalid entry throws before ResultLine is touched.
void ConvertInto(TLabel *ResultLine, const TEdit *Entry, int Base)
{
    ResultLine->setCaption(QString::fromStdString(ConvertEntry(Entry->text().toStdString(), Base)));
}
} // namespace

void TForm1::Button1Click(TObject *)
{
    ConvertInto(Label2, Edit1, 2);
}

void TForm1::Button2Click(TObject *)
{
    ConvertInto(Label3, Edit1, 8);
}

void TForm1::Button3Click(TObject *)
{
    ConvertInto(Label4, Edit1, 16);
}
