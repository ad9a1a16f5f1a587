// SPDX-License-Identifier: MIT
// What a button's press leaves to the user: the text line it writes into.
#pragma once

class TForm;

// Binds each button of Form to its result line, the text line that the
// button's dynamic property "ResultLine" names in the form description:
// - Ctrl+C on the button copies the line (as TLabel copies it);
// - a press brings the button, then its line, into view, as a focus change
//   brings a control;
// - a screen reader hears the line as the button's: its description, and
//   its text, whole and selected; a new result comes as inserted text, which
//   Orca speaks on the focused button (Qt 6.4 sends the change of a
//   description or a name without the new text; sent as updated text, the
//   old result's removal comes first, and Orca 43 says a selection was
//   deleted before each result but the first).
// Call it once the form is created, before it is shown.
void BindResultLines(TForm *Form);
